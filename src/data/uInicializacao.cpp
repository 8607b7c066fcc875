#include "uInicializacao.h"

#include "ApiUtil.h"
#include "Constantes.h"
#include "CustomQuery.h"
#include "QueryBuilder.h"
#include "Texto.h"
#include "uCompetenciaFolha.h"
#include "uCompetenciaPonto.h"
#include "uContextoPortal.h"
#include "uPoolConexao.h"

#include <atomic>

namespace
{
// Nothing that waits for production (e-mail) may happen before the first pool start has classified the database.
std::atomic<TTipoBanco> tipoBancoSchema{tbTeste};

struct TCompetenciaEmUso
{
    int mes = 0;
    int ano = 0;
    bool atual = true;
};

TCompetenciaEmUso competenciaEmUso()
{
    TCompetenciaEmUso uso;
    try
    {
        const std::string modulo = contextoPortal().getSiglaModuloAtual();
        TCompetencia* competencia = nullptr;
        if (modulo == "PTE")
            competencia = getCompetenciaPonto();
        else if (modulo != "RH")
            competencia = getCompetenciaFolha();
        if (competencia)
        {
            uso.mes = competencia->getMes();
            uso.ano = competencia->getAno();
            uso.atual = competencia->isCompetenciaAtual(nullptr);
        }
    }
    catch (const std::exception&)
    {
        // Without a session (or a competence that cannot be read) the current settings apply.
        uso = {};
    }
    return uso;
}
} // namespace

void checarTipoBanco()
{
    checarTipoBanco(wPoolConexao().getEsquema());
}

void checarTipoBanco(const std::string& esquema)
{
    const std::string schema = AnsiUpperCase(esquema);
    TExADOQuery q;
    q.setSQL("select * from configuracoes");
    q.Open();
    TField* campo = q.FindField("SchemaProducao");
    const std::string producao = campo && !q.IsEmpty() ? Trim(campo->AsString()) : "";
    if (producao.empty())
        setTipoBancoSchema(tbIndefinido);
    else
        setTipoBancoSchema(AnsiUpperCase(producao) == schema ? tbProducao : tbTeste);
}

TTipoBanco getTipoBancoSchema()
{
    return tipoBancoSchema;
}

void setTipoBancoSchema(TTipoBanco tipo)
{
    tipoBancoSchema = tipo;
}

std::string getDescTipoBanco()
{
    switch (getTipoBancoSchema())
    {
    case tbProducao:
        return "Produção";
    case tbIndefinido:
        return "Indefinido";
    case tbTeste:
        break;
    }
    return "Teste";
}

void carregarMascaraDepartamento()
{
    try
    {
        const TCompetenciaEmUso uso = competenciaEmUso();
        std::unique_ptr<TExADOQuery> q;
        if (!uso.atual)
        {
            TQueryBuilder builder("hist_configuracoes");
            builder.setFields("mascaraDepartamento");
            builder.addWhere("mes = " + std::to_string(uso.mes));
            builder.addWhere("and ano = " + std::to_string(uso.ano));
            q = builder.CreateQuery(true);
        }
        if (!q || q->IsEmpty())
        {
            TQueryBuilder builder("configuracoes");
            builder.setFields("mascaraDepartamento");
            q = builder.CreateQuery(true);
        }
        setMascaraDepartamento(q->IsEmpty()
                                   ? std::string(MASCARA_DEPARTAMENTO_PADRAO)
                                   : montarMascaraDepartamento(q->FieldByName("mascaraDepartamento").AsString()));
    }
    catch (const std::exception&)
    {
        // Department codes must still show: every failure ends in the default layout.
        setMascaraDepartamento(std::string(MASCARA_DEPARTAMENTO_PADRAO));
    }
}
