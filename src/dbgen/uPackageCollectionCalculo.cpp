// The payroll-calculation package: after a month's payroll is calculated it sets each employer-contribution event of
// fp_calculado to the base times the rate truncated to the cent, then hands the cents lost to truncation back one at a
// time, so that a group's sum equals the group's total truncated once.
#include "Texto.h"
#include "uPackageCollection.h"

#include <iterator>
#include <string>
#include <vector>

namespace
{

// The processes of the competence that take part: cfo, f13 and c13 each on their own, every other kind together.
const std::string PARTICIPA = "p.idCompetencia = pIdCompetencia AND p.calculado = '1' AND CASE WHEN pProcesso IN "
                              "('cfo', 'f13', 'c13') THEN substr(p.processo, 1, 3) = pProcesso ELSE "
                              "substr(p.processo, 1, 3) NOT IN ('cfo', 'f13', 'c13') END";

// The person's row of hist_pessoas for the month and process, joined as hp to pessoas pe.
const std::string HIST_PESSOA = "LEFT JOIN hist_pessoas hp ON hp.id = pe.id AND hp.hist_ano = nAno AND hp.hist_mes = "
                                "nMes AND hp.hist_processo = pProcesso";

// A column of the person's history row when there is one, else of pessoas.
std::string historico(const std::string& coluna)
{
    // Builds SQL text, not a value: historico("codHierarquia") gives CASE WHEN hp.id IS NULL THEN
    // pe.codHierarquia ELSE hp.codHierarquia END. The test is on hp.id and not on the column
    // itself, so a null column in an existing history row stays null instead of falling back to
    // pessoas. The query that takes it in has to define the aliases pe and hp.
    return "CASE WHEN hp.id IS NULL THEN pe." + coluna + " ELSE hp." + coluna + " END";
}

void parametrosAjuste(TStoredProcedure& procedure)
{
    // ajustarEventosDeBase passes these four by position, so the order here and in its CALLs must
    // agree. The SQL fragments also refer to the parameters by these names.
    procedure.addParametros("pIdCompetencia numeric");
    procedure.addParametros("pProcesso text");
    procedure.addParametros("nAno numeric");
    procedure.addParametros("nMes numeric");
}

void substituir(std::string& texto, const std::string& de, const std::string& para)
{
    // Plain text replacement that knows no marker boundaries: a marker that begins another one, as
    // @TAXA begins @TAXAS, has to be replaced after the longer one. A fragment that itself holds
    // markers has to be put in before those markers are replaced.
    texto = StringReplace(texto, de, para, rfReplaceAll);
}

// The RPPS and PEM family: the rate of a row is its own referencia, groups are the department inscription, the
// hierarchy and the category group of the person.
void ajustarFamiliaReferencia(TStoredProcedure& procedure, const std::string& evento, const std::string& base)
{
    // vEventos and vBases hold the event codes and base codes of the current pass, so one query
    // serves both passes; g is one group with its shortfall. They are added to whatever the caller
    // has already declared.
    procedure.addVariaveis("vEventos text[];");
    procedure.addVariaveis("vBases text[];");
    procedure.addVariaveis("g record;");
    // The first UPDATE sets each row to its base times its referencia, cut to the cent: base
    // 1234.56 at 5 gives trunc(6172.80) / 100 = 61.72. A missing base counts as 0, and the last
    // letter of the event picks the base event. The loop then treats the N and F events together
    // and those ending in 3 by themselves, so no cent moves between the two sets.
    std::string texto = R"(UPDATE fp_calculado c
   SET valor = trunc(coalesce((SELECT sum(b.valor) FROM fp_calculado b
                                WHERE b.idProcesso = c.idProcesso AND b.idPessoa = c.idPessoa
                                  AND b.evento = CASE right(c.evento, 1) WHEN 'N' THEN '@BNO' WHEN 'F' THEN '@BFE'
                                                 ELSE '@B13' END), 0) * c.referencia) / 100
  FROM fp_processos p
 WHERE p.id = c.idProcesso AND @PARTICIPA AND c.evento IN ('@EN', '@EF', '@E3');
FOR vPasso IN 1..2 LOOP
    IF vPasso = 1 THEN
        vEventos := ARRAY['@EN', '@EF'];
        vBases := ARRAY['@BNO', '@BFE'];
    ELSE
        vEventos := ARRAY['@E3'];
        vBases := ARRAY['@B13'];
    END IF;
    FOR g IN
        WITH pessoasGrupo AS (
            SELECT pe.id AS idPessoa, pe.pis, d.numInscricao AS inscricao, @HIER AS hierarquia,
                   CASE WHEN pe.tipoPessoa = 'F' THEN 1
                        WHEN pe.codCategoria IN ('05', '11', '13', '14', '16', '22', '23') THEN 2
                        WHEN pe.codCategoria = '15' THEN 3 ELSE 4 END AS categoria
              FROM pessoas pe
              @HIST_PESSOA
              LEFT JOIN departamentos d ON d.codigo = @DEPTO),
        linhas AS (
            SELECT c.idPessoa, c.idProcesso, sum(c.valor) AS valor, max(c.referencia) AS referencia
              FROM fp_calculado c JOIN fp_processos p ON p.id = c.idProcesso
             WHERE c.evento = ANY (vEventos) AND @PARTICIPA
             GROUP BY c.idPessoa, c.idProcesso),
        bases AS (
            SELECT c.idPessoa, sum(c.valor) AS base
              FROM fp_calculado c JOIN fp_processos p ON p.id = c.idProcesso
             WHERE c.evento = ANY (vBases) AND @PARTICIPA
             GROUP BY c.idPessoa)
        SELECT pg.inscricao, pg.hierarquia, pg.categoria,
               floor((trunc(sum(coalesce(b.base, 0)) * max(l.referencia) / 100, 2) - sum(l.valor)) * 100) AS falta
          FROM linhas l
          JOIN pessoasGrupo pg ON pg.idPessoa = l.idPessoa
          LEFT JOIN bases b ON b.idPessoa = l.idPessoa
         GROUP BY pg.inscricao, pg.hierarquia, pg.categoria
        HAVING floor((trunc(sum(coalesce(b.base, 0)) * max(l.referencia) / 100, 2) - sum(l.valor)) * 100) > 0
         ORDER BY pg.inscricao
    LOOP
        UPDATE fp_calculado c SET valor = c.valor + 0.01
          FROM (SELECT c2.idPessoa, c2.idProcesso, max(c2.evento) AS evento
                  FROM fp_calculado c2
                  JOIN fp_processos p ON p.id = c2.idProcesso
                  JOIN pessoas pe ON pe.id = c2.idPessoa
                  @HIST_PESSOA
                  LEFT JOIN departamentos d ON d.codigo = @DEPTO
                 WHERE c2.evento = ANY (vEventos) AND @PARTICIPA
                   AND @HIER = g.hierarquia
                   AND (g.inscricao IS NULL OR d.numInscricao = g.inscricao)
                   AND CASE WHEN pe.tipoPessoa = 'F' THEN 1
                            WHEN pe.codCategoria IN ('05', '11', '13', '14', '16', '22', '23') THEN 2
                            WHEN pe.codCategoria = '15' THEN 3 ELSE 4 END = g.categoria
                 GROUP BY c2.idPessoa, c2.idProcesso, pe.pis, p.dataUltimoCalculo
                 ORDER BY pe.pis, p.dataUltimoCalculo DESC NULLS LAST
                 LIMIT g.falta) e
         WHERE c.idPessoa = e.idPessoa AND c.idProcesso = e.idProcesso AND c.evento = e.evento;
    END LOOP;
END LOOP;)";
    // falta is the number of whole cents a group lacks. Three people with base 100.33 at 5 get
    // 5.01 each, 15.03 together, while 300.99 at 5 gives 15.04, so falta is 1. It becomes the
    // LIMIT of the hand-out, which gives at most one cent per person and process, lowest pis first
    // and the latest calculation first within a pis. HAVING drops groups that lack nothing, so no
    // cent is taken back.
    substituir(texto, "@PARTICIPA", PARTICIPA);
    substituir(texto, "@HIST_PESSOA", HIST_PESSOA);
    // The hierarchy and department expressions serve both the query that finds the groups and the
    // one that hands out the cents. The category CASE is written out in both places and has to
    // stay the same in both, or cents would go to people outside the group.
    substituir(texto, "@HIER", historico("codHierarquia"));
    substituir(texto, "@DEPTO", historico("codDepartamento"));
    // The two shortest markers go last. With evento "PEM" and base "PS", '@EN' becomes 'PEMN' and
    // '@B13' becomes 'PS13'. A new marker that begins with @E or @B would have to be replaced
    // before these two lines.
    substituir(texto, "@E", evento);
    substituir(texto, "@B", base);
    procedure.addVariaveis("vPasso integer;");
    adicionarLinhasSql(procedure, texto);
}

// The rates of each person for RAT: the employer's rate (or the establishment's adjusted one) and the three rates for
// harmful agents, with the establishment inscription, hierarchy and person type that form the groups.
const std::string TAXAS_RAT = R"(taxas AS (
    SELECT pe.id AS idPessoa, pe.pis, pe.tipoPessoa, e.numInscricao AS inscricao, @HIER AS hierarquia,
           CASE WHEN h.classificacaoTributaria IN ('01', '80') OR h.opcaoContribPrevRural = '1' THEN 0
                ELSE coalesce(he.aliquotaRatAjuste, e.aliquotaRatAjuste,
                              CASE WHEN hh.codigo IS NOT NULL THEN hh.aliquotaRat * hh.fatorFap
                                   ELSE h.aliquotaRat * h.fatorFap END, 0) END AS RAT,
           coalesce(h.ratagnocivo15anos, 0) AS R15,
           coalesce(h.ratagnocivo20anos, 0) AS R20,
           coalesce(h.ratagnocivo25anos, 0) AS R25
      FROM pessoas pe
      @HIST_PESSOA
      LEFT JOIN hierarquias h ON h.codigo = pe.codHierarquia
      LEFT JOIN hist_hierarquias hh ON hh.codigo = @HIER AND hh.hist_ano = nAno AND hh.hist_mes = nMes
                                   AND hh.hist_processo = pProcesso
      LEFT JOIN estabelecimentos e ON e.id = @ESTAB
      LEFT JOIN hist_estabelecimentos he ON he.id = @ESTAB AND he.hist_ano = nAno AND he.hist_mes = nMes
                                        AND he.hist_processo = pProcesso))";

// A rate of TAXAS_RAT by the family (the first three letters of the event).
const std::string TAXA_FAMILIA = "CASE vFamilia WHEN 'RAT' THEN t.RAT WHEN 'R15' THEN t.R15 WHEN 'R20' THEN t.R20 "
                                 "ELSE t.R25 END";

// Other-entity rates: FPAS, code, normal rate, reduced rate (null: the same). Code "*" stands for any code.
struct TAliquotaTerceiros
{
    // The FPAS codes that share one list of rates.
    std::vector<std::string> fpas;
    std::vector<std::vector<std::string>> codigos; // code, normal, reduced
};

std::string valoresTerceiros()
{
    // The rates are kept as text, so they reach the SQL digit for digit without passing through
    // floating point. A pair of FPAS and code may occur once only, and an FPAS with "*" may have
    // no other code: getAliquotaTerceiros reads the table in a scalar subquery, which fails when
    // two rows match.
    const std::vector<TAliquotaTerceiros> tabela = {
        {{"507", "833"},
         {{"0001", "2.5", ""},
          {"0002", "0.2", ""},
          {"0004", "1", "0.5"},
          {"0008", "1.5", "0.75"},
          {"0064", "0.6", ""},
          {"0067", "3.3", ""},
          {"0071", "4.3", "3.8"},
          {"0075", "4.8", "4.05"},
          {"0079", "5.8", "4.55"},
          {"4096", "2.5", "1.25"},
          {"4163", "5.8", "4.55"}}},
        {{"515"},
         {{"0001", "2.5", ""},
          {"0002", "0.2", ""},
          {"0016", "1", "0.5"},
          {"0032", "1.5", "0.75"},
          {"0064", "0.6", ""},
          {"0115", "5.8", "4.55"},
          {"4096", "2.5", "1.25"},
          {"4163", "5.8", "4.55"}}},
        {{"523", "604", "736"}, {{"0001", "2.5", ""}, {"0002", "0.2", ""}, {"0003", "2.7", ""}}},
        {{"531", "825"}, {{"0001", "2.5", ""}, {"0002", "2.7", ""}, {"0003", "5.2", ""}}},
        {{"540", "680"}, {{"0001", "2.5", ""}, {"0002", "0.2", ""}, {"0128", "2.5", ""}, {"0131", "5.2", ""}}},
        {{"558"}, {{"0001", "2.5", ""}, {"0002", "0.2", ""}, {"0256", "2.5", ""}, {"0259", "5.2", ""}}},
        {{"566", "574"},
         {{"0001", "2.5", ""},
          {"0002", "0.2", ""},
          {"0032", "1.5", "0.75"},
          {"0064", "0.3", ""},
          {"0099", "4.5", "3.75"},
          {"4096", "2.5", "1.25"},
          {"4163", "5.5", "4.25"}}},
        {{"590"}, {{"0000", "0", ""}, {"0001", "2.5", ""}}},
        {{"612"},
         {{"0001", "2.5", ""},
          {"0002", "0.2", ""},
          {"0064", "0.6", ""},
          {"1024", "1.5", "0.75"},
          {"2048", "1", "0.5"},
          {"3139", "5.8", "4.55"},
          {"4096", "2.5", "1.25"},
          {"4163", "5.8", "4.55"}}},
        {{"620"}, {{"1024", "1.5", "0.75"}, {"2048", "1", "0.5"}, {"3072", "2.5", "1.25"}}},
        {{"647"},
         {{"0001", "2.5", ""},
          {"0002", "0.2", ""},
          {"0032", "1.5", "0.75"},
          {"0064", "0.3", ""},
          {"0099", "4.5", "3.75"}}},
        {{"655"}, {{"0001", "2.5", ""}}},
        {{"787"},
         {{"0001", "2.5", ""},
          {"0002", "0.2", ""},
          {"0512", "2.5", "1.25"},
          {"0515", "5.2", "3.95"},
          {"4096", "2.5", "1.25"},
          {"4099", "5.2", "3.95"}}},
        {{"795"}, {{"0001", "2.5", ""}, {"0002", "2.7", ""}, {"4096", "2.5", "1.25"}, {"4099", "7.7", "6.45"}}},
        {{"582", "639", "779", "868", "876"}, {{"*", "0", ""}}},
    };
    // Writes one row for each FPAS and code of a group: the first group, with two FPAS and eleven
    // codes, gives 22 rows. Code 0004 becomes ('507', '0004', 1, 0.5), and 0001, which has no
    // reduced rate, becomes ('507', '0001', 2.5, 2.5). The separator goes before each row but the
    // first, so no comma is left at the end.
    std::string valores;
    for (const auto& grupo : tabela)
        for (const auto& fpas : grupo.fpas)
            for (const auto& linha : grupo.codigos)
                valores += std::string(valores.empty() ? "" : ",\n    ") + "('" + fpas + "', '" + linha[0] + "', " +
                           linha[1] + ", " + (linha[2].empty() ? linha[1] : linha[2]) + ")";
    return valores;
}

} // namespace

// Works up to competence 2024-02 only. Year and month are compared as six-digit text, so '202402'
// goes on and '202403' returns before anything is changed; the zero padding is what makes the text
// order match the calendar order. Within that range it recalculates the rows first and then hands
// out the cents in a single UPDATE, which gives a person's chosen row one cent at most.
void TPackageCollection::SetAjustarEventosFGTS(TStoredProcedure& procedure)
{
    parametrosAjuste(procedure);
    // Both rates are held as fractions, a stored 8 becoming 0.08, so the products below are
    // truncated straight to two decimals. Here referencia is the base that is multiplied, unlike
    // in the RPPS and PEM family, where it is the rate.
    procedure.addVariaveis("nNormal numeric;");
    procedure.addVariaveis("nAprendiz numeric;");
    // A centralised hierarchy is grouped by its whole inscription; any other by the inscription root that the
    // eSocial package gives, so that both packages read one rule.
    std::string texto = R"(IF to_char(nAno, 'fm0000') || to_char(nMes, 'fm00') >= '202403' THEN
    RETURN;
END IF;
SELECT fgts_percentual / 100, fgts_percentualAprendiz / 100 INTO nNormal, nAprendiz
  FROM fp_parametros_gerais ORDER BY id LIMIT 1;
UPDATE fp_calculado c
   SET valor = trunc(c.referencia * CASE WHEN pe.codCategoriaESocial IN ('103', '107', '108') THEN nAprendiz
                                         ELSE nNormal END, 2)
  FROM fp_processos p, pessoas pe
 WHERE p.id = c.idProcesso AND p.idCompetencia = pIdCompetencia AND p.calculado = '1' AND p.processo = pProcesso
   AND pe.id = c.idPessoa AND c.evento IN ('FGNO', 'FG13', 'FG3G', 'FGNG');
WITH grupo AS (
    SELECT c.idProcesso, c.idPessoa, c.evento, c.referencia, c.valor, pe.pis,
           coalesce(pe.codCategoria = '07', false) AS aprendiz,
           CASE WHEN h.codCentralizacao = '0' THEN h.numInscricao
                ELSE pck_kv9_esocial.getNumInscricaoHierarquia(h.codNaturezaJuridica, h.numInscricao) END AS raiz
      FROM fp_calculado c
      JOIN fp_processos p ON p.id = c.idProcesso
      JOIN pessoas pe ON pe.id = c.idPessoa
      @HIST_PESSOA
      JOIN hierarquias h ON h.codigo = @HIER
     WHERE c.evento IN ('FGNO', 'FG13') AND @PARTICIPA
       AND NOT EXISTS (SELECT 1 FROM rescisoes r JOIN fp_grrf_informacoes gi ON gi.idRescisao = r.id
                        WHERE r.idPessoa = c.idPessoa AND r.idProcesso = c.idProcesso)),
faltas AS (
    SELECT raiz, aprendiz,
           floor((trunc(sum(referencia) * CASE WHEN aprendiz THEN nAprendiz ELSE nNormal END, 2) - sum(valor)) * 100)
               AS falta
      FROM grupo WHERE raiz IS NOT NULL GROUP BY raiz, aprendiz),
entradas AS (
    SELECT raiz, aprendiz, idPessoa, max(idProcesso) AS idProcesso, max(evento) AS evento,
           row_number() OVER (PARTITION BY raiz, aprendiz ORDER BY min(pis), idPessoa) AS ordem
      FROM grupo GROUP BY raiz, aprendiz, idPessoa)
UPDATE fp_calculado c SET valor = c.valor + 0.01
  FROM entradas e JOIN faltas f ON f.raiz = e.raiz AND f.aprendiz = e.aprendiz
 WHERE e.ordem <= f.falta AND c.idPessoa = e.idPessoa AND c.idProcesso = e.idProcesso
   AND c.evento IN (e.evento, CASE e.evento WHEN 'FGNO' THEN 'FGNG' ELSE 'FG3G' END);)";
    // Three people with base 100.10 at 8 percent get 8.00 each, 24.00 together, while 300.30 gives
    // 24.02: falta is 2 and the first two by pis get a cent. The row number starts at 1, so a
    // falta of 0 or less reaches nobody. The cent for FGNO also goes to the FGNG row of the same
    // person and process, and the one for FG13 to FG3G, so both rows of a pair move together.
    substituir(texto, "@PARTICIPA", PARTICIPA);
    substituir(texto, "@HIST_PESSOA", HIST_PESSOA);
    // Apprentices and others form separate groups because their rates differ. People whose
    // termination has a row in fp_grrf_informacoes stay out of the group sums and get no cent,
    // though the first UPDATE has recalculated their rows.
    substituir(texto, "@HIER", historico("codHierarquia"));
    adicionarLinhasSql(procedure, texto);
}

// The RAT rate is 0 for classifications '01' and '80' and for the rural option; otherwise the
// first value found counts, from the establishment's history row, the establishment, the
// historical hierarchy and the present one. The two hierarchy sources multiply the rate by the FAP
// factor: 2 at 1.5 gives 3. The R15, R20 and R25 rates come straight from the present hierarchy,
// and a missing one counts as 0.
void TPackageCollection::SetAjustarEventosRAT(TStoredProcedure& procedure)
{
    parametrosAjuste(procedure);
    procedure.addVariaveis("vPasso integer;");
    // An event code is the family plus one character: 'RAT' gives 'RATN' and 'RATF' in the first
    // pass and 'RAT3' in the second. Each family is balanced on its own, so a cent missing in R15
    // never lands in RAT.
    procedure.addVariaveis("vFamilia text;");
    procedure.addVariaveis("vEventos text[];");
    // The bases follow the pass: PSNO and PSFE belong to the N and F events, PS13 to those ending
    // in 3. Changing one list without the other would compare a group's values with the wrong
    // base.
    procedure.addVariaveis("vBases text[];");
    procedure.addVariaveis("g record;");
    // With base 1234.56 and rate 3 the first UPDATE gives trunc(3703.68) / 100 = 37.03. The
    // shortfall is then found per inscription, hierarchy, person type and process. The loop reads
    // values the first UPDATE has already written, so the recalculation must stay ahead of it.
    std::string texto = R"(WITH @TAXAS
UPDATE fp_calculado c
   SET valor = trunc(coalesce((SELECT sum(b.valor) FROM fp_calculado b
                                WHERE b.idProcesso = c.idProcesso AND b.idPessoa = c.idPessoa
                                  AND b.evento = CASE right(c.evento, 1) WHEN 'N' THEN 'PSNO' WHEN 'F' THEN 'PSFE'
                                                 ELSE 'PS13' END), 0)
                     * CASE left(c.evento, 3) WHEN 'RAT' THEN t.RAT WHEN 'R15' THEN t.R15 WHEN 'R20' THEN t.R20
                       ELSE t.R25 END) / 100
  FROM fp_processos p, taxas t
 WHERE p.id = c.idProcesso AND @PARTICIPA AND t.idPessoa = c.idPessoa
   AND c.evento IN ('RATN', 'RATF', 'RAT3', 'R15N', 'R15F', 'R153', 'R20N', 'R20F', 'R203', 'R25N', 'R25F', 'R253');
FOR vPasso IN 1..2 LOOP
    FOREACH vFamilia IN ARRAY ARRAY['RAT', 'R15', 'R20', 'R25'] LOOP
        IF vPasso = 1 THEN
            vEventos := ARRAY[vFamilia || 'N', vFamilia || 'F'];
            vBases := ARRAY['PSNO', 'PSFE'];
        ELSE
            vEventos := ARRAY[vFamilia || '3'];
            vBases := ARRAY['PS13'];
        END IF;
        FOR g IN
            WITH @TAXAS,
            linhas AS (
                SELECT c.idPessoa, c.idProcesso, sum(c.valor) AS valor,
                       (SELECT coalesce(sum(b.valor), 0) FROM fp_calculado b
                         WHERE b.idPessoa = c.idPessoa AND b.idProcesso = c.idProcesso
                           AND b.evento = ANY (vBases)) AS base
                  FROM fp_calculado c JOIN fp_processos p ON p.id = c.idProcesso
                 WHERE c.evento = ANY (vEventos) AND @PARTICIPA
                 GROUP BY c.idPessoa, c.idProcesso)
            SELECT t.inscricao, t.hierarquia, t.tipoPessoa, l.idProcesso,
                   floor((trunc(sum(l.base) * max(@TAXA) / 100, 2) - sum(l.valor)) * 100) AS falta
              FROM linhas l JOIN taxas t ON t.idPessoa = l.idPessoa
             GROUP BY t.inscricao, t.hierarquia, t.tipoPessoa, l.idProcesso
            HAVING floor((trunc(sum(l.base) * max(@TAXA) / 100, 2) - sum(l.valor)) * 100) > 0
             ORDER BY t.inscricao
        LOOP
            WITH @TAXAS
            UPDATE fp_calculado c SET valor = c.valor + 0.01
              FROM (SELECT c2.idPessoa, c2.idProcesso, max(c2.evento) AS evento
                      FROM fp_calculado c2
                      JOIN fp_processos p ON p.id = c2.idProcesso
                      JOIN taxas t ON t.idPessoa = c2.idPessoa
                     WHERE c2.evento = ANY (vEventos) AND @PARTICIPA
                       AND t.hierarquia = g.hierarquia AND t.tipoPessoa = g.tipoPessoa
                       AND (g.inscricao IS NULL OR t.inscricao = g.inscricao)
                     GROUP BY c2.idPessoa, c2.idProcesso, t.pis, p.dataUltimoCalculo
                     ORDER BY t.pis, p.dataUltimoCalculo DESC NULLS LAST
                     LIMIT g.falta) e
             WHERE c.idPessoa = e.idPessoa AND c.idProcesso = e.idProcesso AND c.evento = e.evento;
        END LOOP;
    END LOOP;
END LOOP;)";
    // Has to come first, for two reasons: @TAXA is the beginning of @TAXAS and would break it, and
    // the TAXAS_RAT text brings in @HIER, @HIST_PESSOA and @ESTAB, which the lines below then
    // fill.
    substituir(texto, "@TAXAS", TAXAS_RAT);
    substituir(texto, "@TAXA", TAXA_FAMILIA);
    substituir(texto, "@PARTICIPA", PARTICIPA);
    substituir(texto, "@HIST_PESSOA", HIST_PESSOA);
    substituir(texto, "@HIER", historico("codHierarquia"));
    substituir(texto, "@ESTAB", historico("idEstabelecimento"));
    adicionarLinhasSql(procedure, texto);
}

// referencia is the base and the hierarchy's aliquotaPis the rate; a person without a hierarchy,
// or one without a rate, gets 0. Unlike the RAT and RPPS routines it needs no loop: the shortfalls
// and the order of the receivers are worked out in one statement.
void TPackageCollection::SetAjustarEventosPIS(TStoredProcedure& procedure)
{
    parametrosAjuste(procedure);
    // Two people with base 150.60 at 1 get 1.50 each, 3.00 together, while trunc(301.20) / 100
    // gives 3.01, so one cent goes to the lower pis. The sum of the parts is worked out again with
    // the formula of the first UPDATE, so the two formulas must stay alike. IS NOT DISTINCT FROM
    // lets people without a hierarchy form a group too, which a plain = would drop.
    std::string texto = R"(UPDATE fp_calculado c SET valor = trunc(c.referencia * coalesce(h.aliquotaPis, 0)) / 100
  FROM fp_processos p, pessoas pe LEFT JOIN hierarquias h ON h.codigo = pe.codHierarquia
 WHERE p.id = c.idProcesso AND @PARTICIPA AND pe.id = c.idPessoa AND c.evento IN ('PISN', 'PISF', 'PIS3');
WITH linhas AS (
    SELECT c.idPessoa, c.evento, c.referencia, pe.pis, @HIER AS hierarquia, coalesce(h.aliquotaPis, 0) AS aliquota
      FROM fp_calculado c
      JOIN fp_processos p ON p.id = c.idProcesso
      JOIN pessoas pe ON pe.id = c.idPessoa
      @HIST_PESSOA
      LEFT JOIN hierarquias h ON h.codigo = pe.codHierarquia
     WHERE c.evento IN ('PISN', 'PISF', 'PIS3') AND @PARTICIPA),
faltas AS (
    SELECT hierarquia,
           floor((trunc(sum(referencia) * max(aliquota)) / 100 - sum(trunc(referencia * aliquota) / 100)) * 100)
               AS falta
      FROM linhas GROUP BY hierarquia),
entradas AS (
    SELECT hierarquia, max(idPessoa) AS idPessoa, max(evento) AS evento,
           row_number() OVER (PARTITION BY hierarquia ORDER BY pis) AS ordem
      FROM linhas GROUP BY hierarquia, pis)
UPDATE fp_calculado c SET valor = c.valor + 0.01
  FROM entradas e JOIN faltas f ON f.hierarquia IS NOT DISTINCT FROM e.hierarquia, fp_processos p
 WHERE e.ordem <= f.falta AND c.idPessoa = e.idPessoa AND c.evento = e.evento AND p.id = c.idProcesso
   AND @PARTICIPA;)";
    substituir(texto, "@PARTICIPA", PARTICIPA);
    substituir(texto, "@HIST_PESSOA", HIST_PESSOA);
    substituir(texto, "@HIER", historico("codHierarquia"));
    adicionarLinhasSql(procedure, texto);
}

// First recalculates each row through getValorTerceiros, then compares, per establishment, FPAS
// and entity code, the amount due on the summed bases with the sum of the rows. A positive
// difference is handed out among the establishment's rows, largest value first; groups without one
// are passed over. The groups come in descending order of difference.
void TPackageCollection::SetAjustarEventosPOE(TStoredProcedure& procedure)
{
    parametrosAjuste(procedure);
    // What is still to be handed out for the current group. With 0.03 and two rows, the first pass
    // gives each row a cent and leaves 0.01, and a second pass gives that to the row with the
    // largest value.
    procedure.addVariaveis("nDif decimal(13,2);");
    // The remainder at the start of a pass. If it is unchanged at the end, the pass found no row
    // with a value above 0, and without this test the loop would never finish.
    procedure.addVariaveis("nAntes decimal(13,2);");
    procedure.addVariaveis("g record;");
    // Holds the ctid, PostgreSQL's physical address of a row. An UPDATE gives the row a new
    // address, so an address is good for one update only; each pass therefore reads the list
    // afresh instead of reusing the previous one.
    procedure.addVariaveis("r record;");
    // The allocation, hierarchy and establishment of the person for the month and kind of the row's process.
    std::string texto = R"(WITH dados AS (
    SELECT c.ctid AS linha, c.evento, lt.fpas, lt.codTerceiros, coalesce(h.indCooperativa, '0') AS cooperativa,
           (SELECT sum(b.valor) FROM fp_calculado b
             WHERE b.idProcesso = c.idProcesso AND b.idPessoa = c.idPessoa
               AND b.evento = CASE c.evento WHEN 'POEF' THEN 'PSFE' WHEN 'POE3' THEN 'PS13' ELSE 'PSNO' END) AS base,
           (SELECT sum(o.percentual) FROM outras_entidades o
             WHERE o.fpas = lf.fpas
               AND (o.codigo::bigint & CASE WHEN trim(lf.codTerceiros) ~ '^[0-9]{1,18}$' THEN trim(lf.codTerceiros)::bigint
                                         ELSE 0 END) = o.codigo) AS percentual
      FROM fp_calculado c
      JOIN fp_processos p ON p.id = c.idProcesso
      JOIN competencias cp ON cp.id = p.idCompetencia
      JOIN pessoas pe ON pe.id = c.idPessoa
      LEFT JOIN hist_pessoas hp ON hp.id = pe.id AND hp.hist_ano = cp.ano AND hp.hist_mes = cp.mes
                               AND hp.hist_processo = substr(p.processo, 1, 3)
      LEFT JOIN hist_pessoas hf ON hf.id = pe.id AND hf.hist_ano = nAno AND hf.hist_mes = nMes
                               AND hf.hist_processo = 'fol'
      LEFT JOIN lotacoes_tributarias lt ON lt.id = @LOTACAO
      LEFT JOIN hierarquias h ON h.codigo = @HIER
      LEFT JOIN lotacoes_tributarias lf ON lf.id = CASE WHEN hf.id IS NULL THEN pe.idLotacao ELSE hf.idLotacao END
     WHERE c.evento IN ('POEF', 'POEN', 'POE3', 'POET') AND @PARTICIPA)
UPDATE fp_calculado c
   SET valor = CASE WHEN d.base IS NULL THEN 0
                    ELSE pck_kv9_calculos.getValorTerceiros(d.fpas, d.codTerceiros, d.base, d.cooperativa) END,
       referencia = coalesce(d.percentual, 0)
  FROM dados d
 WHERE c.ctid = d.linha;
FOR g IN
    WITH poe AS (
        SELECT c.idPessoa, c.idProcesso, c.evento, c.valor, lt.fpas, lt.codTerceiros,
               coalesce(h.indCooperativa, '0') AS cooperativa, @ESTAB AS estabelecimento,
               (SELECT coalesce(sum(b.valor), 0) FROM fp_calculado b
                 WHERE b.idProcesso = c.idProcesso AND b.idPessoa = c.idPessoa
                   AND b.evento = CASE c.evento WHEN 'POEF' THEN 'PSFE' WHEN 'POE3' THEN 'PS13' ELSE 'PSNO' END)
                   AS base
          FROM fp_calculado c
          JOIN fp_processos p ON p.id = c.idProcesso
          JOIN competencias cp ON cp.id = p.idCompetencia
          JOIN pessoas pe ON pe.id = c.idPessoa
          LEFT JOIN hist_pessoas hp ON hp.id = pe.id AND hp.hist_ano = cp.ano AND hp.hist_mes = cp.mes
                                   AND hp.hist_processo = substr(p.processo, 1, 3)
          LEFT JOIN lotacoes_tributarias lt ON lt.id = @LOTACAO
          LEFT JOIN hierarquias h ON h.codigo = @HIER
         WHERE c.evento IN ('POEF', 'POEN', 'POE3', 'POET') AND @PARTICIPA_POE),
    esperado AS (
        SELECT estabelecimento, fpas, codTerceiros,
               sum(pck_kv9_calculos.getValorTerceiros(fpas, codTerceiros, base, cooperativa)) AS valor
          FROM (SELECT estabelecimento, fpas, codTerceiros, cooperativa, sum(base) AS base
                  FROM poe GROUP BY estabelecimento, fpas, codTerceiros, cooperativa) x
         GROUP BY estabelecimento, fpas, codTerceiros),
    atual AS (
        SELECT estabelecimento, fpas, codTerceiros, sum(valor) AS valor
          FROM poe GROUP BY estabelecimento, fpas, codTerceiros)
    SELECT e.estabelecimento, e.valor - a.valor AS dif
      FROM esperado e
      JOIN atual a ON a.estabelecimento IS NOT DISTINCT FROM e.estabelecimento
                  AND a.fpas IS NOT DISTINCT FROM e.fpas AND a.codTerceiros IS NOT DISTINCT FROM e.codTerceiros
     WHERE e.valor - a.valor > 0
     ORDER BY e.valor - a.valor DESC
LOOP
    nDif := g.dif;
    -- Each pass takes the rows from the largest value down; a pass that finds no row ends the group's hand-out.
    LOOP
        nAntes := nDif;
        FOR r IN
            SELECT c.ctid AS linha
              FROM fp_calculado c
              JOIN fp_processos p ON p.id = c.idProcesso
              JOIN competencias cp ON cp.id = p.idCompetencia
              JOIN pessoas pe ON pe.id = c.idPessoa
              LEFT JOIN hist_pessoas hp ON hp.id = pe.id AND hp.hist_ano = cp.ano AND hp.hist_mes = cp.mes
                                       AND hp.hist_processo = substr(p.processo, 1, 3)
             WHERE c.evento IN ('POEF', 'POEN', 'POE3', 'POET') AND @PARTICIPA_POE AND c.valor > 0
               AND @ESTAB IS NOT DISTINCT FROM g.estabelecimento
             ORDER BY c.valor DESC
        LOOP
            EXIT WHEN nDif <= 0;
            UPDATE fp_calculado SET valor = valor + 0.01 WHERE ctid = r.linha;
            nDif := nDif - 0.01;
        END LOOP;
        EXIT WHEN nDif <= 0 OR nDif = nAntes;
    END LOOP;
END LOOP;)";
    // Must go in before @PARTICIPA, which is the beginning of this marker. This filter is wider
    // than PARTICIPA: f13 stands alone, while cfo and c13 are counted together with the other
    // kinds. The recalculation thus touches the rows of PARTICIPA, but the totals and the hand-out
    // cover this larger set.
    substituir(texto, "@PARTICIPA_POE",
               "p.idCompetencia = pIdCompetencia AND p.calculado = '1' AND CASE WHEN pProcesso = 'f13' THEN "
               "substr(p.processo, 1, 3) = 'f13' ELSE substr(p.processo, 1, 3) <> 'f13' END");
    // The entity code is a sum of powers of two, tested bit by bit: 115 is 64 + 32 + 16 + 2 + 1,
    // so an entity with code 16 is included and one with code 4 is not. For referencia a code that
    // is not 1 to 18 digits is taken as 0, which keeps the cast to bigint from failing.
    substituir(texto, "@PARTICIPA", PARTICIPA);
    substituir(texto, "@HIER", historico("codHierarquia"));
    substituir(texto, "@ESTAB", historico("idEstabelecimento"));
    // This is the allocation that gives the amount. The percentage in referencia comes from
    // another join, lf, which reads the 'fol' history row of the month whatever process is being
    // calculated.
    substituir(texto, "@LOTACAO", historico("idLotacao"));
    adicionarLinhasSql(procedure, texto);
}

void TPackageCollection::SetAjustarEventosPEM(TStoredProcedure& procedure)
{
    parametrosAjuste(procedure);
    // For 2024 to 2027 the rate is (nAno - 2024) * 5, that is 0, 5, 10 and 15, and PEM3 gets 0. It
    // is written only for people whose two-character hierarchy root has an S-1280 row for the
    // month with indSubstPatr '1'; for others, and in other years, referencia stays as stored.
    std::string texto = R"(IF nAno BETWEEN 2024 AND 2027 THEN
    UPDATE fp_calculado c
       SET referencia = CASE WHEN c.evento = 'PEM3' THEN 0 ELSE (nAno - 2024) * 5 END
      FROM fp_processos p, pessoas pe
     WHERE p.id = c.idProcesso AND @PARTICIPA AND pe.id = c.idPessoa AND c.evento IN ('PEMF', 'PEMN', 'PEM3')
       AND EXISTS (SELECT 1 FROM competencias_esocial ce
                    WHERE ce.codHierarquia = substr(pe.codHierarquia, 1, 2) AND ce.evento = 'S-1280'
                      AND ce.ano = nAno AND ce.mes = nMes AND ce.indSubstPatr = '1');
END IF;)";
    substituir(texto, "@PARTICIPA", PARTICIPA);
    adicionarLinhasSql(procedure, texto);
    // Has to follow the block above: the shared code multiplies the bases by referencia, so the
    // rate must be written first. Its lines are appended to the same procedure body.
    ajustarFamiliaReferencia(procedure, "PEM", "PS");
}

void TPackageCollection::SetAjustarEventosRPPSEnte(TStoredProcedure& procedure)
{
    parametrosAjuste(procedure);
    // Sets RPPN, RPPF and RPP3 from the bases PPNO, PPFE and PP13. The rate is the referencia
    // already stored in each row, so that must be filled in before the procedure runs.
    ajustarFamiliaReferencia(procedure, "RPP", "PP");
}

void TPackageCollection::SetAjustarEventosRPPSSuplementar(TStoredProcedure& procedure)
{
    parametrosAjuste(procedure);
    // Uses the same PP bases as the RPP events but writes RPSN, RPSF and RPS3, so the two
    // contributions are truncated and balanced independently.
    ajustarFamiliaReferencia(procedure, "RPS", "PP");
}

// Looks up the combined percentage for an FPAS and entity code. FPAS '515' with code '115' gives
// 5.8, or 4.55 for competence 202004. A pair not in the table gives null, not 0, so a caller can
// tell an unknown code from an exempt one.
std::unique_ptr<TStoredFunction> TPackageCollection::getAliquotaTerceiros()
{
    auto funcao = std::make_unique<TStoredFunction>("getAliquotaTerceiros", true);
    funcao->addParametros("codFpas text");
    funcao->addParametros("codTerceiros text");
    funcao->addParametros("tipoInscricao text");
    funcao->addParametros("classifTrib text");
    // Year and month as one number, such as 202005. When it is left out the comparisons give null,
    // which the coalesce turns into false, so the normal rate applies.
    funcao->addParametros("competencia numeric DEFAULT NULL");
    funcao->setReturnType("numeric");
    // Padded to four digits to match the table, '115' becoming '0115'. lpad also cuts a longer
    // text down to its first four characters.
    funcao->addVariaveis("cCodigo text;");
    // Decides June 2020 only; April and May of that year are reduced regardless. INTO STRICT
    // raises an error when fp_parametros_gerais is empty, and as the read comes before the test
    // for classification '01', even a call that would return 0 needs that row.
    funcao->addVariaveis("cDesconto text;");
    funcao->addVariaveis("bReduzida boolean;");
    // FPAS '744' with code '0512' is settled before the table, since its rate also depends on the
    // kind of inscription: 1.5 for '3' and 2.05 otherwise, or 1.4 and 1.925 when reduced.
    std::string texto = R"(cCodigo := lpad(codTerceiros, 4, '0');
SELECT desc_jun2020_mp932 INTO STRICT cDesconto FROM fp_parametros_gerais ORDER BY id DESC LIMIT 1;
bReduzida := coalesce(competencia IN (202004, 202005) OR (competencia = 202006 AND cDesconto = '1'), false);
IF classifTrib = '01' THEN
    RETURN 0;
END IF;
IF codFpas = '744' AND cCodigo = '0512' THEN
    IF tipoInscricao = '3' THEN
        RETURN CASE WHEN bReduzida THEN 1.4 ELSE 1.5 END;
    END IF;
    RETURN CASE WHEN bReduzida THEN 1.925 ELSE 2.05 END;
END IF;
RETURN (SELECT CASE WHEN bReduzida THEN t.reduzida ELSE t.normal END
          FROM (VALUES
    @VALORES) AS t(fpas, codigo, normal, reduzida)
         WHERE t.fpas = codFpas AND (t.codigo = cCodigo OR t.codigo = '*'));)";
    substituir(texto, "@VALORES", valoresTerceiros());
    adicionarLinhasSql(*funcao, texto);
    return funcao;
}

std::unique_ptr<TStoredFunction> TPackageCollection::getValorTerceiros()
{
    auto funcao = std::make_unique<TStoredFunction>("getValorTerceiros", true);
    funcao->addParametros("cCodFpas text");
    funcao->addParametros("cCodTerceiros text");
    funcao->addParametros("nBase numeric");
    funcao->addParametros("cIndCooperativa text");
    funcao->setReturnType("numeric");
    funcao->addVariaveis("nCodigo bigint;");
    // The inner block catches a code that is no number and makes it 0. A null, zero or negative
    // code then returns 0 before the bit test. The final coalesce does the same when no entity
    // matches or the base is null, so the result is never null and can be summed directly.
    adicionarLinhasSql(*funcao, R"(BEGIN
    nCodigo := trim(cCodTerceiros)::bigint;
EXCEPTION WHEN OTHERS THEN
    nCodigo := 0;
END;
IF coalesce(nCodigo, 0) <= 0 THEN
    RETURN 0;
END IF;
RETURN coalesce((SELECT sum(trunc(nBase * o.percentual / 100, 2)) FROM outras_entidades o
                  WHERE o.fpas = cCodFpas AND (o.codigo::bigint & nCodigo) = o.codigo), 0);)");
    return funcao;
}

std::unique_ptr<TPackage> TPackageCollection::GetPackageCalculo()
{
    auto pacote = std::make_unique<TPackage>("calculos");
    // Runs parallel to preencher: entry i names the procedure that function i fills. The loop
    // takes its length from this list, so both need the same number of entries in the same order.
    const char* nomes[] = {"ajustarEventosFGTS",
                           "ajustarEventosRAT",
                           "ajustarEventosPIS",
                           "ajustarEventosPOE",
                           "ajustarEventosPEM",
                           "ajustarEventosRPPSEnte",
                           "ajustarEventosRPPSSuplementar"};
    void (*preencher[])(TStoredProcedure&) = {SetAjustarEventosFGTS,
                                              SetAjustarEventosRAT,
                                              SetAjustarEventosPIS,
                                              SetAjustarEventosPOE,
                                              SetAjustarEventosPEM,
                                              SetAjustarEventosRPPSEnte,
                                              SetAjustarEventosRPPSSuplementar};
    for (size_t i = 0; i < std::size(nomes); ++i)
    {
        auto procedure = std::make_unique<TStoredProcedure>(nomes[i], true);
        preencher[i](*procedure);
        // Only the first entry, the FGTS routine, is private. It is reached through
        // ajustarEventosDeBase, so moving it in the lists would also change which routine is
        // private.
        pacote->AddProcedure(std::move(procedure), i == 0 ? vPrivate : vPublic);
    }

    // The entry point that runs the adjustments for one competence and process. It looks up the
    // year and month itself, so a caller passes just the competence id and the process kind.
    auto deBase = std::make_unique<TStoredProcedure>("ajustarEventosDeBase", true);
    deBase->addParametros("pIdCompetencia numeric");
    deBase->addParametros("pProcesso text");
    deBase->addVariaveis("nAno numeric;");
    deBase->addVariaveis("nMes numeric;");
    // Each routine writes its own event codes, and none writes the PS or PP base events that the
    // others read. The two RPPS routines run only when configuracoes has a row with regimeEmpresa
    // 'P'. The calls use the schema name, which has to match the package name given above.
    adicionarLinhasSql(*deBase, R"(SELECT ano, mes INTO nAno, nMes FROM competencias WHERE id = pIdCompetencia;
CALL pck_kv9_calculos.ajustarEventosRAT(pIdCompetencia, pProcesso, nAno, nMes);
CALL pck_kv9_calculos.ajustarEventosPIS(pIdCompetencia, pProcesso, nAno, nMes);
CALL pck_kv9_calculos.ajustarEventosFGTS(pIdCompetencia, pProcesso, nAno, nMes);
CALL pck_kv9_calculos.ajustarEventosPOE(pIdCompetencia, pProcesso, nAno, nMes);
CALL pck_kv9_calculos.ajustarEventosPEM(pIdCompetencia, pProcesso, nAno, nMes);
IF EXISTS (SELECT 1 FROM configuracoes WHERE regimeEmpresa = 'P') THEN
    CALL pck_kv9_calculos.ajustarEventosRPPSEnte(pIdCompetencia, pProcesso, nAno, nMes);
    CALL pck_kv9_calculos.ajustarEventosRPPSSuplementar(pIdCompetencia, pProcesso, nAno, nMes);
END IF;)");
    pacote->AddProcedure(std::move(deBase), vPublic);
    pacote->AddFunction(getAliquotaTerceiros(), vPublic);
    // ajustarEventosPOE, added earlier, calls this function. That order works in PostgreSQL
    // because PL/pgSQL resolves the routines a body calls when it runs, not when it is created.
    pacote->AddFunction(getValorTerceiros(), vPublic);
    return pacote;
}
