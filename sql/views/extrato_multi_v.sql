-- The hour-bank statement of a person across all of their hour banks (bank reported as 1).
-- Hours are centesimal; they are shown in minutes.
WITH compensando AS (
    SELECT comp.idcompensando AS id, sum(pck_kv9_ponto.centesimaltominute(comp.qtdhoras)) AS qtdhoras
      FROM pt_bh_compensacoes comp GROUP BY comp.idcompensando
), compensado AS (
    SELECT comp.idcompensado AS id, sum(pck_kv9_ponto.centesimaltominute(comp.qtdhoras)) AS qtdhoras
      FROM pt_bh_compensacoes comp GROUP BY comp.idcompensado
), compensacoes AS (
    SELECT mov.idpessoa, mov.databanco, mov.tipomovimentacao,
           coalesce(sum(compensando.qtdhoras + compensado.qtdhoras), 0) AS qtdhorascompensadas
      FROM pt_bh_movimentacoes mov
      LEFT JOIN compensando ON compensando.id = mov.id
      LEFT JOIN compensado ON compensado.id = mov.id
     GROUP BY mov.idpessoa, mov.databanco, mov.tipomovimentacao
), movimentos AS (
    SELECT mov.idpessoa, mov.databanco AS datafiltro, mov.databanco, mov.tipomovimentacao, mov.tipodia,
           mov.inclusaomanual, max(mov.id) AS id, min(mov.datavalidade) AS datavalidade,
           NULL::timestamp(0) AS datapagamento, mov.datapagamento AS datapagtoref, mov.idprocessopagto,
           max(mov.coeficiente) AS coeficienteentrada, max(mov.coeficientesaida) AS coeficientesaida,
           sum(pck_kv9_ponto.centesimaltominute(mov.qtdhoras)) AS qtdhoras, 0 AS qtdhoraspagasbh,
           0 AS qtdhoraspagasfolha,
           sum(pck_kv9_ponto.centesimaltominute((mov.qtdhoraspagas / mov.coeficientesaida) * mov.coeficiente))
               AS qtdhoraspagasbhref,
           sum(coalesce(pck_kv9_ponto.centesimaltominute(mov.qtdhoraspagas), 0)) AS qtdhoraspagasfolharef,
           sum(compensacoes.qtdhorascompensadas) AS qtdhorascompensadas,
           sum(pck_kv9_ponto.centesimaltominute(mov.qtdhorasreais)) AS qtdhorasreais,
           sum(pck_kv9_ponto.centesimaltominute(mov.qtdhorassaida)) AS qtdhorassaida, 0 AS ispagamento
      FROM pt_bh_movimentacoes mov
      LEFT JOIN compensacoes ON compensacoes.idpessoa = mov.idpessoa AND compensacoes.databanco = mov.databanco
                            AND compensacoes.tipomovimentacao = mov.tipomovimentacao
     WHERE mov.datacompensacao IS NULL
     GROUP BY mov.idpessoa, mov.databanco, mov.tipomovimentacao, mov.datapagamento, mov.idprocessopagto,
              mov.tipodia, mov.inclusaomanual
    UNION ALL
    SELECT mov.idpessoa, mov.databanco AS datafiltro, mov.datapagamento AS databanco, mov.tipomovimentacao,
           ' ' AS tipodia, '0' AS inclusaomanual, min(mov.id) AS id, min(mov.datavalidade) AS datavalidade,
           mov.datapagamento, mov.datapagamento AS datapagtoref, mov.idprocessopagto,
           max(mov.coeficiente) AS coeficienteentrada, max(mov.coeficientesaida) AS coeficientesaida, 0 AS qtdhoras,
           sum(pck_kv9_ponto.centesimaltominute((mov.qtdhoraspagas / mov.coeficientesaida) * mov.coeficiente))
               AS qtdhoraspagasbh,
           sum(coalesce(pck_kv9_ponto.centesimaltominute(mov.qtdhoraspagas), 0)) AS qtdhoraspagasfolha,
           sum(pck_kv9_ponto.centesimaltominute((mov.qtdhoraspagas / mov.coeficientesaida) * mov.coeficiente))
               AS qtdhoraspagasbhref,
           sum(coalesce(pck_kv9_ponto.centesimaltominute(mov.qtdhoraspagas), 0)) AS qtdhoraspagasfolharef,
           0 AS qtdhorascompensadas, 0 AS qtdhorasreais, 0 AS qtdhorassaida, 1 AS ispagamento
      FROM pt_bh_movimentacoes mov
     WHERE mov.datapagamento IS NOT NULL
     GROUP BY mov.idpessoa, mov.datapagamento, mov.idprocessopagto, mov.databanco, mov.tipomovimentacao
), agrupados AS (
    SELECT mov.idpessoa, mov.databanco, mov.datafiltro, max(mov.tipodia) AS tipodia,
           max(mov.inclusaomanual) AS inclusaomanual, mov.tipomovimentacao, max(mov.id) AS id,
           min(mov.id) AS idanterior, max(mov.datavalidade) AS datavalidade, max(mov.datapagamento) AS datapagamento,
           max(mov.datapagtoref) AS datapagtoref, max(mov.idprocessopagto) AS idprocessopagto,
           max(mov.coeficienteentrada) AS coeficienteentrada, max(mov.coeficientesaida) AS coeficientesaida,
           sum(mov.qtdhoras) AS qtdhoras, sum(mov.qtdhoraspagasbh) AS qtdhoraspagasbh,
           sum(mov.qtdhoraspagasfolha) AS qtdhoraspagasfolha, sum(mov.qtdhoraspagasbhref) AS qtdhoraspagasbhref,
           sum(mov.qtdhoraspagasfolharef) AS qtdhoraspagasfolharef,
           sum(mov.qtdhorascompensadas) AS qtdhorascompensadas, sum(mov.qtdhorasreais) AS qtdhorasreais,
           sum(mov.qtdhorassaida) AS qtdhorassaida, max(mov.ispagamento) AS ispagamento
      FROM movimentos mov
     GROUP BY mov.idpessoa, mov.databanco, mov.datafiltro, mov.tipomovimentacao, mov.datapagamento,
              mov.datapagtoref
), compensandomov AS (
    SELECT compensando.id, compensado.databanco AS datacompensando,
           compensado.tipomovimentacao AS tipocompensando,
           sum(coalesce(pck_kv9_ponto.centesimaltominute(comp.qtdhoras), 0)) AS qtdhorascompensando
      FROM pt_bh_compensacoes comp
      LEFT JOIN pt_bh_movimentacoes compensando ON compensando.id = comp.idcompensando
      LEFT JOIN pt_bh_movimentacoes compensado ON compensado.id = comp.idcompensado
     WHERE pck_kv9_ponto.centesimaltominute(comp.qtdhoras) <> 0
     GROUP BY compensando.id, compensado.databanco, compensado.tipomovimentacao
), linhas AS (
    SELECT mov.*, compensandomov.datacompensando,
           coalesce(compensandomov.qtdhorascompensando, 0) AS qtdhorascompensando,
           compensandomov.tipocompensando,
           CASE WHEN compensandomov.tipocompensando = 'C' THEN 'Crédito'
                WHEN compensandomov.tipocompensando = 'D' THEN 'Débito' END AS txttipocompensando,
           CASE WHEN count(*) OVER (PARTITION BY mov.idpessoa, mov.databanco, mov.tipomovimentacao,
                                                 mov.inclusaomanual, mov.datapagamento, mov.datapagtoref,
                                                 mov.datafiltro
                                    ORDER BY mov.idpessoa, mov.databanco, mov.tipomovimentacao,
                                             compensandomov.datacompensando ROWS UNBOUNDED PRECEDING) > 1
                THEN 0 ELSE 1 END AS isregistropai
      FROM agrupados mov
      LEFT JOIN compensandomov ON compensandomov.id = mov.id AND mov.ispagamento = 0
)
SELECT mov.id, mov.idpessoa, 1 AS idbancohoras, mov.databanco, mov.datavalidade, mov.tipomovimentacao,
       CASE WHEN mov.tipomovimentacao = 'C' THEN 'Crédito' ELSE 'Débito' END AS txttipomovimentacao,
       mov.datapagamento, mov.datapagtoref, mov.datafiltro, mov.idprocessopagto, mov.qtdhoras, mov.qtdhorasreais,
       mov.qtdhorassaida,
       CASE WHEN mov.isregistropai = 1 THEN mov.qtdhoraspagasbh ELSE 0 END AS qtdhoraspagasbh,
       CASE WHEN mov.isregistropai = 1 THEN mov.qtdhoraspagasfolha ELSE 0 END AS qtdhoraspagasfolha,
       CASE WHEN mov.isregistropai = 1 THEN mov.qtdhoraspagasbhref ELSE 0 END AS qtdhoraspagasbhref,
       CASE WHEN mov.isregistropai = 1 THEN mov.qtdhoraspagasfolharef ELSE 0 END AS qtdhoraspagasfolharef,
       mov.datacompensando, mov.qtdhorascompensando, mov.tipocompensando, mov.txttipocompensando,
       mov.qtdhorascompensadas,
       coalesce((SELECT coalesce(sum(pck_kv9_ponto.centesimaltominute(coalesce(sub.qtdhoras, 0))), 0) -
                        max(pagos.valor)
                   FROM pt_bh_movimentacoes sub
                   CROSS JOIN LATERAL (SELECT coalesce(sum(pck_kv9_ponto.centesimaltominute(
                                         (coalesce(qtdhoraspagas, 0) / coeficientesaida) * coeficiente)), 0) AS valor
                                         FROM pt_bh_movimentacoes
                                       WHERE idpessoa = mov.idpessoa
                                AND datapagamento < mov.databanco) pagos
                  WHERE sub.idpessoa = mov.idpessoa
                    AND sub.datacompensacao IS NULL
                    AND sub.databanco < mov.databanco), 0) AS qtdsaldoanterior,
       coalesce((SELECT coalesce(sum(pck_kv9_ponto.centesimaltominute(
                            CASE WHEN sub.databanco = mov.databanco AND mov.ispagamento = 1 THEN 0
                                 ELSE coalesce(sub.qtdhoras, 0) END)), 0) -
                        max(pagos.valor)
                   FROM pt_bh_movimentacoes sub
                   CROSS JOIN LATERAL (SELECT coalesce(sum(pck_kv9_ponto.centesimaltominute(
                                         (coalesce(qtdhoraspagas, 0) / coeficientesaida) * coeficiente)), 0) AS valor
                                         FROM pt_bh_movimentacoes
                                       WHERE idpessoa = mov.idpessoa
                                AND datapagamento <= mov.databanco) pagos
                  WHERE sub.idpessoa = mov.idpessoa
                    AND sub.datacompensacao IS NULL
                    AND sub.databanco <= mov.databanco), 0) AS qtdsaldoatual,
       mov.tipodia, mov.inclusaomanual::integer AS inclusaomanual, mov.isregistropai, mov.ispagamento
  FROM linhas mov
