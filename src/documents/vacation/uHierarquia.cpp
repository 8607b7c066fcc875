/*
 * Loads one employer from the table `hierarquias` and turns its stored digits into printable
 * registration, postcode, phone and address texts. SetHierarquia() walks the candidate levels from
 * the longest match down, copies the first one that has a registration number into the fields, and
 * then fetches the own-regime percentages when that level is flagged for them. Both reads look at
 * the month held in `fCompetencia`, so setMesAno() has to run before the load to have an effect.
 * SetEstabelecimento() overwrites part of what the load left, so it belongs after it. The
 * formatting methods query nothing and work on whatever the fields hold at the call.
 */
#include "uHierarquia.h"

#include "ADOConnection.h"
#include "ADOQuery.h"
#include "Formatacao.h"
#include "QueryBuilder.h"
#include "Texto.h"

namespace
{
// FPAS codes of rural activities.
constexpr const char* FPAS_ATIVIDADE_RURAL = "604,744";

// Trimmed, so that a registration number made of blanks counts as missing in SetHierarquia() and
// the digit counts in FoneComMascara() are not thrown off by padding.
std::string texto(TADOQuery& q, const char* campo)
{
    return Trim(q.FieldByName(campo).AsString());
}

// Keeps the blanks of the column, so a flag read this way is true only when the stored text is
// exactly "1".
std::string comoGravado(TADOQuery& q, const char* campo)
{
    return q.FieldByName(campo).AsString();
}

// The types are those DescricaoInscricao() labels CNPJ, CEI and CPF. The backslash makes the next
// character a literal, and the "0" after the first semicolon says the value comes without those
// literals: with type "1", "12345678000199" becomes "12.345.678/0001-99". Another type gives an
// empty mask, which InscricaoMascarada() takes as nothing to print.
std::string mascaraInscricao(const std::string& tipo)
{
    if (tipo == "1")
        return "00\\.000\\.000\\/0000\\-00;0;_";
    if (tipo == "2")
        return "00000000000\\-0;0;_";
    if (tipo == "3")
        return "000\\.000\\.000\\-00;0;_";
    return "";
}
} // namespace

// With `fCompetencia` still null, both the level and its percentages come from the current tables.
THierarquia::THierarquia(TADOConnection& conexao, const std::string& codHierarquia) : fConexao(conexao)
{
    SetHierarquia(codHierarquia);
}

THierarquia::THierarquia(TADOConnection& conexao, const std::string& codHierarquia, const std::string& mes,
                         const std::string& ano)
    : fConexao(conexao)
{
    // Has to come before SetHierarquia(), which picks the historic tables only if a competence is
    // already set.
    setMesAno(mes == "13" ? "12" : mes, ano);
    SetHierarquia(codHierarquia);
}

THierarquia::~THierarquia() = default;

// Only stores the month; data already loaded stays as it is until the next SetHierarquia(). Both
// texts are converted before the old competence is replaced, so a failed conversion leaves the old
// one in place. The change of "13" into "12" is done by the constructor, not here.
void THierarquia::setMesAno(const std::string& mes, const std::string& ano)
{
    const auto m = StrToInt(mes);
    const auto a = StrToInt(ano);
    fCompetencia = std::make_unique<TCompetencia>();
    fCompetencia->setMesAno(static_cast<uint8_t>(m), static_cast<uint16_t>(a));
}

void THierarquia::SetHierarquia(const std::string& codigo)
{
    TQueryBuilder builder("hierarquias");
    builder.setConexaoInterna(&fConexao);
    // The level itself, else the nearest code below it within the same first level: for codes that extend their
    // parent's, the closest ancestor with a registration number.
    builder.addWhere("codigo >= :inicio");
    builder.addWhere("and codigo <= :fim");
    builder.setOrderBy("codigo DESC");
    if (fCompetencia)
    {
        // The builder gets a bare pointer; the competence stays owned by this object, which
        // outlives the local builder.
        builder.setCompetencia(fCompetencia.get());
        builder.setModoHistorico(true);
    }
    TADOQuery q(&fConexao);
    q.setSQL(builder.getInstruction());
    // The first two characters are the lower bound. For "010203" the range runs from "01" to
    // "010203", and the descending order offers "010203" first, then codes such as "0102", and
    // "01" last.
    q.ParamByName("inicio").setValue(Variant(codigo.substr(0, 2)));
    q.ParamByName("fim").setValue(Variant(codigo));
    q.Open();

    // Each load restarts the count that incrementar() keeps.
    pQuantidade = 0;
    for (; !q.Eof(); q.Next())
    {
        // A level without its own number is passed over, and the next lower code is tried.
        if (texto(q, "numInscricao").empty())
            continue;
        // The code of the level found, which can be shorter than the one asked for; carregarRPPS()
        // searches by this one.
        pCodigo = texto(q, "codigo");
        pNome = texto(q, "nome");
        pTipoInscricao = texto(q, "tipoInscricao");
        pInscricaoEstadual = texto(q, "inscricaoEstadual");
        pInscricao = texto(q, "numInscricao");
        pInscricaoCEI = texto(q, "numInscricaoCEI");
        pEndereco = texto(q, "end_Logradouro");
        pNumero = texto(q, "end_Numero");
        pBairro = texto(q, "end_Bairro");
        pComplemento = texto(q, "end_Complemento");
        pCnae = texto(q, "codAtividadeEconomica");
        pCnaeSefip = texto(q, "codAtividadeEconomica_sefip");
        pNatureza = texto(q, "codNaturezaJuridica");
        pCep = texto(q, "end_CEP");
        pCidade = texto(q, "end_cidade");
        pEstado = texto(q, "end_Uf");
        pDDD = texto(q, "fone_DDD");
        pFone = texto(q, "fone_numero");
        pEmail = texto(q, "email");
        pCodigoMunicipio = texto(q, "codMunicipio");
        pOptanteSimples = texto(q, "optanteSimples");
        pRegimeProprioPrevidencia = texto(q, "regimeProprioPrevidencia") == "1";
        pInscricaoSindicalHomologNet = comoGravado(q, "homologNet_inscricaoSindical");
        pCodigoSindicalHomologNet = comoGravado(q, "homologNet_codigoSindical");
        pTipoInscricaoTomadorHomologNet = comoGravado(q, "homologNet_tipoInscTomador");
        pInscricaoTomadorHomologNet = comoGravado(q, "homologNet_inscricaoTomador");
        pCodSREP = comoGravado(q, "codSREP");
        pPequenoPorte = comoGravado(q, "pequenoPorte") == "1";
        pMicroEmpresa = comoGravado(q, "microEmpresa") == "1";
        pParticipaPAT = comoGravado(q, "participaPat") == "1";
        pAliquotaRat = q.FieldByName("aliquotaRat").AsCurrency();
        pFatorFAP = q.FieldByName("fatorFAP").AsCurrency();
        pAliquotaRat15 = q.FieldByName("ratAgNocivo15anos").AsCurrency();
        pAliquotaRat20 = q.FieldByName("ratAgNocivo20anos").AsCurrency();
        pAliquotaRat25 = q.FieldByName("ratAgNocivo25anos").AsCurrency();
        pAliquotaOutEntidades = q.FieldByName("aliquotaOutEntidades").AsCurrency();
        pAliquotaOutEntidadesTransportadora = q.FieldByName("aliquotaOutEntTransp").AsCurrency();
        pAliquotaPrevEmpresa = q.FieldByName("aliquotaPrevEmpresa").AsCurrency();
        pAliquotaPrevEmpRural = q.FieldByName("aliqPrevEmpresaRural").AsCurrency();
        pAliquotaValorCooperativa = q.FieldByName("aliquotaValorCooperativa").AsCurrency();
        pAliquotaComercializacaoProducao = q.FieldByName("aliquotaProducao").AsCurrency();
        pAliquotaDesportivoPatrocinio = q.FieldByName("aliquotaDesportivoPatrocinio").AsCurrency();
        pAliquotaAdicionalAposentadoria15anos = q.FieldByName("aliquotaAdicCooperativa15").AsCurrency();
        pAliquotaAdicionalAposentadoria20anos = q.FieldByName("aliquotaAdicCooperativa20").AsCurrency();
        pAliquotaAdicionalAposentadoria25anos = q.FieldByName("aliquotaAdicCooperativa25").AsCurrency();
        pCodCentralizacao = comoGravado(q, "codCentralizacao");
        pCodFPAS = comoGravado(q, "codFpas");
        pCodOutrasEntidades = comoGravado(q, "codOutrasEntidades");
        pCodPagamentoGPS = comoGravado(q, "codPagamentoGps");
        pIsencaoFilantopia = q.FieldByName("isencaoFilantropia").AsCurrency();
        pProprietarios = static_cast<int32_t>(q.FieldByName("numProprietarios").AsInteger());
        pDataEncerramento = q.FieldByName("dataEncerramento").AsDateTime();
        // The first level with a number wins; going on would overwrite it with one further up.
        break;
    }

    if (pRegimeProprioPrevidencia && !pCodigo.empty())
        carregarRPPS();
}

void THierarquia::carregarRPPS()
{
    // Builds and runs the same query for either source. Without a competence the flag changes
    // nothing, and both calls read the current table.
    auto ler = [this](bool historico) {
        TQueryBuilder builder("hierarquias_rpps");
        builder.setConexaoInterna(&fConexao);
        builder.setFields("tpPublicoAlvo, percEnte, percSegurado, percSuplementar");
        builder.addWhere("codHierarquia = :P0");
        if (historico && fCompetencia)
        {
            builder.setCompetencia(fCompetencia.get());
            builder.setModoHistorico(true);
        }
        auto q = std::make_unique<TADOQuery>(&fConexao);
        q->setSQL(builder.getInstruction());
        q->ParamByName("P0").setValue(Variant(pCodigo));
        q->Open();
        return q;
    };
    auto q = ler(true);
    // A month copied before the regime was set up has no rows: the current ones stand for it.
    if (q->IsEmpty())
        q = ler(false);
    pPublicoAlvoList.clear();
    // Keyed by audience, so if an audience comes twice the later row stays. The braces fill
    // TPublicoAlvoPercentuais by position: public entity, insured, supplementary.
    for (; !q->Eof(); q->Next())
        pPublicoAlvoList[q->FieldByName("tpPublicoAlvo").AsString()] = {q->FieldByName("percEnte").AsCurrency(),
                                                                        q->FieldByName("percSegurado").AsCurrency(),
                                                                        q->FieldByName("percSuplementar").AsCurrency()};
}

void THierarquia::SetEstabelecimento(int idEstabelecimento)
{
    TADOQuery q(&fConexao);
    q.setSQL("select e.end_logradouro, e.end_complemento, e.end_cep, e.end_numero, e.end_bairro, e.numInscricaoCEI, "
             "m.codigoDV codMunicipio, m.nome cidade, m.uf from estabelecimentos e left join tabela_municipios m on "
             "m.codigo = e.codMunicipio where e.id = :id");
    q.ParamByName("id").setValue(Variant(int64_t{idEstabelecimento}));
    q.Open();
    // With no such establishment each field below becomes empty, so the address of the hierarchy
    // level does not linger under the establishment's name.
    const bool achou = !q.IsEmpty();
    auto campo = [&](const char* nome) { return achou ? q.FieldByName(nome).AsString() : std::string(); };
    pInscricaoCEI = campo("numInscricaoCEI");
    pEndereco = campo("end_logradouro");
    pComplemento = campo("end_complemento");
    pNumero = campo("end_numero");
    pBairro = campo("end_bairro");
    pCep = campo("end_cep");
    pCidade = campo("cidade");
    pEstado = campo("uf");
}

Currency THierarquia::getPercentualRPPS(const std::string& tipoPublicoAlvo, TTipoPercentualRPPS tipoPercentual) const
{
    const auto it = pPublicoAlvoList.find(tipoPublicoAlvo);
    // An audience that was not loaded yields zero, the same as one stored with zero percent.
    if (it == pPublicoAlvoList.end())
        return Currency();
    switch (tipoPercentual)
    {
    case TTipoPercentualRPPS::prEntePublico:
        return it->second.entePublico;
    case TTipoPercentualRPPS::prSegurados:
        return it->second.segurados;
    case TTipoPercentualRPPS::prSuplementar:
        return it->second.suplementar;
    }
    return Currency();
}

bool THierarquia::hasAtividadeRural() const
{
    return std::string(FPAS_ATIVIDADE_RURAL).find(pCodFPAS) != std::string::npos && pAliquotaPrevEmpRural > Currency();
}

std::string THierarquia::InscricaoMascarada() const
{
    const std::string mascara = mascaraInscricao(pTipoInscricao);
    return mascara.empty() ? "" : FormatMaskText(mascara, pInscricao);
}

std::string THierarquia::DescricaoInscricao() const
{
    static const std::map<std::string, std::string> rotulos = {{"1", "CNPJ: "}, {"2", "CEI: "}, {"3", "CPF: "}};
    const auto it = rotulos.find(pTipoInscricao);
    return it == rotulos.end() ? "" : it->second + InscricaoMascarada();
}

std::string THierarquia::CepComMascara() const
{
    return FormatMaskText("00\\.000\\-000;0;_", pCep);
}

// Picks the mask by length: "12345678" gives "1234-5678" and "912345678" gives "91234-5678".
// Another length prints as stored, and the area code is not included.
std::string THierarquia::FoneComMascara() const
{
    if (pFone.size() == 8)
        return FormatMaskText("9999\\-9999;0;_", pFone);
    if (pFone.size() == 9)
        return FormatMaskText("99999\\-9999;0;_", pFone);
    return pFone;
}

// The street opens the text in its stored case and the other parts follow in capitals, city before
// district: "Rua A, Nº 10, SANTOS, CENTRO, SP, CEP: 12.345-678".
std::string THierarquia::EnderecoCompleto() const
{
    std::string s = pEndereco;
    // A part that is blank or excluded drops out together with its separator, so no doubled commas
    // appear.
    auto juntar = [&](TOpcaoEndereco opcao, const char* separador, const std::string& valor) {
        if (!Trim(valor).empty() && !fExcecoesEnderecoCompleto.contains(opcao))
            s += separador + AnsiUpperCase(valor);
    };
    juntar(TOpcaoEndereco::oeNumero, ", Nº ", pNumero);
    juntar(TOpcaoEndereco::oeComplemento, ", ", pComplemento);
    juntar(TOpcaoEndereco::oeCidade, ", ", pCidade);
    juntar(TOpcaoEndereco::oeBairro, ", ", pBairro);
    juntar(TOpcaoEndereco::oeEstado, ", ", pEstado);
    // Kept apart from `juntar` because the postcode goes through its mask, while the test on blank
    // and excluded parts is the same.
    if (!Trim(pCep).empty() && !fExcecoesEnderecoCompleto.contains(TOpcaoEndereco::oeCEP))
        s += ", CEP: " + CepComMascara();
    return s;
}
