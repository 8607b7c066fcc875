#include "uReciboFeriasPortal.h"

#include "ADOConnection.h"
#include "ConfiguradorTexto.h"
#include "CustomQuery.h"
#include "Formatacao.h"
#include "QueryBuilder.h"
#include "Texto.h"
#include "uImpressaoFerias.h"

const char* const kSemModeloReciboFerias =
    "Não foi definido nenhum modelo para impressão de recibo de férias nas configurações do portal. Favor entrar em "
    "contato com o departamento responsável.";

std::string textoDataFerias(const TField& campo)
{
    return campo.IsNull() ? std::string() : DateToStr(campo.AsDateTime());
}

std::unique_ptr<TExADOQuery> configuracaoReciboFerias()
{
    TQueryBuilder builder("portal_configuracao");
    builder.setFields("idModeloReciboFerias, idModeloReciboFeriasPartidas, exibirFaltasFerias, "
                      "exibirSalarioVariavelFerias");
    return builder.CreateQuery(true);
}

bool temModeloReciboFerias(TExADOQuery* configuracao)
{
    return configuracao && !configuracao->IsEmpty() && !configuracao->FieldByName("idModeloReciboFerias").IsNull();
}

bool opcaoReciboFerias(TExADOQuery* configuracao, const std::string& campo)
{
    return configuracao && !configuracao->IsEmpty() && configuracao->FieldByName(campo).AsString() == "1";
}

bool usaReciboFeriasPartido(TADOConnection& conexao, int idFerias)
{
    const std::string id = std::to_string(idFerias);
    const char* valores[] = {id.c_str()};
    const TPgResult r =
        conexao.executar("select calculoPartido, tipoRecibo from ferias where id = $1::integer", 1, valores);
    if (r.linhas() == 0 || r.nulo(0, 0) || r.nulo(0, 1) || std::string(r.valor(0, 0)) != "1" ||
        std::string(r.valor(0, 1)) != "P")
        return false;
    bool partido = false;
    idModeloReciboFerias(conexao, TModeloReciboFerias::mrPartido, partido);
    return partido;
}

TConversorConstantes conversorConstantesPortal()
{
    return [](const std::string& texto) { return ConverteConstantes(texto); };
}

TConversorTexto conversorTextoPortal()
{
    return [](const std::string& texto, TDataSet& dados, const std::vector<std::string>& tabelas) {
        return ConverteTexto(dados, texto, tabelas);
    };
}
