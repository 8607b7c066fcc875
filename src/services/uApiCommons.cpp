#include "uApiCommons.h"

#include "CustomQuery.h"
#include "DataIso.h"
#include "Formatacao.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <cctype>
#include <memory>
#include <mutex>
#include <pcre2.h>
#include <unordered_map>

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

namespace
{
struct TLiberaPadrao
{
    void operator()(pcre2_code* c) const { pcre2_code_free(c); }
};

// The expression compiled once and kept for the process: the callers' patterns are the code's own, a handful.
// Nil when it does not compile.
const pcre2_code* padraoCompilado(const std::string& exp)
{
    static std::mutex trava;
    static std::unordered_map<std::string, std::unique_ptr<pcre2_code, TLiberaPadrao>> compilados;
    std::lock_guard<std::mutex> guarda(trava);
    auto it = compilados.find(exp);
    if (it == compilados.end())
    {
        int erro = 0;
        PCRE2_SIZE posErro = 0;
        it = compilados
                 .emplace(exp, pcre2_compile(reinterpret_cast<PCRE2_SPTR>(exp.c_str()), exp.size(), PCRE2_UTF, &erro,
                                             &posErro, nullptr))
                 .first;
    }
    return it->second.get();
}
} // namespace

bool TApiCommonsUtils::VerificarExpressaoReg(const std::string& str, const std::string& exp)
{
    const pcre2_code* re = padraoCompilado(exp);
    if (!re)
        return false;
    pcre2_match_data* dados = pcre2_match_data_create_from_pattern(re, nullptr);
    const int r = pcre2_match(re, reinterpret_cast<PCRE2_SPTR>(str.c_str()), str.size(), 0, 0, dados, nullptr);
    pcre2_match_data_free(dados);
    return r >= 0;
}

bool TApiCommonsUtils::TryStrDateToDateTime(const std::string& strDate, TDateTime& resultDate)
{
    resultDate = TDateTime();
    const TDataIsoLida lida = LerDataIso(strDate);
    // The date alone, or with a time that carries its seconds ("2023-12-31T23:59" is refused); a decimal comma's
    // fraction and a zone may follow the seconds, and nothing else.
    if (lida.lidos == 0 || ((lida.comHora || lida.lidos < strDate.size()) && !lida.comSegundos))
        return false;
    std::size_t pos = lida.lidos;
    if (pos + 1 < strDate.size() && strDate[pos] == ',' && std::isdigit(static_cast<unsigned char>(strDate[pos + 1])))
        for (++pos; pos < strDate.size() && std::isdigit(static_cast<unsigned char>(strDate[pos]));)
            ++pos;
    if (pos < strDate.size() && !LerZonaIso(strDate, pos))
        return false;
    if (pos != strDate.size())
        return false;
    resultDate = lida.valor;
    return true;
}
