/*
 * Tests and reads a variant as text; blanks count as empty, but AsString keeps them.
 */
#include "uApiCommonsTypes.h"

#include "Texto.h"

bool TTuvexVariantValue::IsEmpty() const
{
    return fValue.isNullOrEmpty() || Trim(fValue.asString()).empty();
}

std::string TTuvexVariantValue::AsString() const
{
    return fValue.isNullOrEmpty() ? "" : fValue.asString();
}
