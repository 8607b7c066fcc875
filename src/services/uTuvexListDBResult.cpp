#include "uTuvexListDBResult.h"

#include "Texto.h"
#include "uTuvexExceptions.h"

TTuvexListDBResult::TTuvexListDBResult(bool pOwnsObjects) : fOwnsObjects(pOwnsObjects) {}

TTuvexListDBResult::~TTuvexListDBResult()
{
    if (!fOwnsObjects)
        return;
    delete fDataSet;
    delete fHeader;
    delete fDicionario;
}

bool TTuvexListDBResult::ExistsFieldOnHeader(const std::string& AFieldID,
                                             const TTuvexItemList<TTuvexItemHeader>* AHeader)
{
    return AHeader && !GetFieldNameFromHeader(AFieldID, AHeader).empty();
}

std::vector<std::string> TTuvexListDBResult::GetFieldNameFromHeader(const std::string& ARealName,
                                                                    const TTuvexItemList<TTuvexItemHeader>* AHeader)
{
    std::vector<std::string> nomes;
    if (!AHeader)
        return nomes;
    const std::string procurado = LowerCase(Trim(ARealName));
    for (int i = 0; i < AHeader->Count(); ++i)
        if (const auto* h = AHeader->GetItem(i); h && LowerCase(Trim(h->GetFieldID())) == procurado)
            nomes.push_back(AHeader->Name(i));
    return nomes;
}

EGeneralException::EGeneralException(const std::string& Msg, const std::exception& Error)
    : ETuvexResponseException(Msg + ": " + Trim(Error.what()), Error)
{
    status();
}
