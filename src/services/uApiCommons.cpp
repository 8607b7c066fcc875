#include "uApiCommons.h"

#include "CustomQuery.h"
#include "DataIso.h"
#include "Formatacao.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

std::string DBTuvexVersaoApi, DBTuvexVersao, DBTuvexUsuario, DBTuvexSenha, DBTuvexServidor, DBTuvexEsquema;

std::string TApiCommonsSessao::getUsuarioLogin()
{
    return "Indefinido";
}

bool TApiCommonsUtils::PessoaExiste(int pIdPessoa)
{
    TExADOQuery q;
    q.setSQL("select id from pessoas where id = :id");
    q.ParamByName("id").setValue(Variant(pIdPessoa));
    q.Open();
    return !q.IsEmpty() && q.FieldByName("id").AsInteger() > 0;
}

bool TApiCommonsUtils::VerificarExpressaoReg(const std::string& str, const std::string& exp)
{
    int erro = 0;
    PCRE2_SIZE posErro = 0;
    pcre2_code* re =
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(exp.c_str()), exp.size(), PCRE2_UTF, &erro, &posErro, nullptr);
    if (!re)
        return false;
    pcre2_match_data* dados = pcre2_match_data_create_from_pattern(re, nullptr);
    const int r = pcre2_match(re, reinterpret_cast<PCRE2_SPTR>(str.c_str()), str.size(), 0, 0, dados, nullptr);
    pcre2_match_data_free(dados);
    pcre2_code_free(re);
    return r >= 0;
}

bool TApiCommonsUtils::TryStrDateToDateTime(const std::string& strDate, TDateTime& resultDate)
{
    static const std::string iso =
        R"(^([\+-]?\d{4}(?!\d{2}\b))((-?)((0[1-9]|1[0-2])(\3([12]\d|0[1-9]|3[01]))?|W([0-4]\d|5[0-2])(-?[1-7])?|)"
        R"((00[1-9]|0[1-9]\d|[12]\d{2}|3([0-5]\d|6[1-6])))([T\s]((([01]\d|2[0-3])((:?)[0-5]\d)?|24\:?00)([\.,]\d+(?!:))?)?)"
        R"((\17[0-5]\d([\.,]\d+)?)?([zZ]|([\+-])([01]\d|2[0-3]):?([0-5]\d)?)?)?)?$)";
    resultDate = TDateTime();
    if (!VerificarExpressaoReg(strDate, iso))
        return false;
    const TDataIsoLida lida = LerDataIso(strDate);
    // A time after the date carries its seconds ("2023-12-31T23:59" is refused); a zone after it is not read.
    if (lida.lidos == 0 || (strDate.size() > 10 && !lida.comSegundos))
        return false;
    resultDate = lida.valor;
    return true;
}
