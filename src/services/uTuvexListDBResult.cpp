/*
 * Matches header items by field id, existence being a non-empty result of the name lookup, and
 * builds the general exception's text from an inner error.
 */
#include "uTuvexListDBResult.h"

#include "Texto.h"
#include "uTuvexExceptions.h"

bool TTuvexListDBResult::ExistsFieldOnHeader(const std::string& AFieldID) const
{
    // A match with an empty name still counts.
    return !GetFieldNameFromHeader(AFieldID).empty();
}

std::vector<std::string> TTuvexListDBResult::GetFieldNameFromHeader(const std::string& ARealName) const
{
    std::vector<std::string> nomes;
    const std::string procurado = LowerCase(Trim(ARealName));
    for (int i = 0; i < fHeader.Count(); ++i)
        if (const auto* h = fHeader.GetItem(i); h && LowerCase(Trim(h->GetFieldID())) == procurado)
            nomes.push_back(fHeader.Name(i));
    return nomes;
}

EGeneralException::EGeneralException(const std::string& Msg, const std::exception& Error)
    : ETuvexResponseException(Msg + ": " + Trim(Error.what()), Error)
{
    // The base constructor leaves the status code at 0, so 500 is set here.
    status();
}
