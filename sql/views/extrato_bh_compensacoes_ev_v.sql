-- One row per uncompensated hour-bank movement with its entry and exit events and coefficients, and the minutes
-- it compensated in both directions. Hours are centesimal; they are shown in minutes.
WITH compensado AS (
    SELECT comp.idcompensado AS id, sum(pck_kv9_ponto.centesimaltominute(comp.qtdhoras)) AS qtdhoras
      FROM pt_bh_compensacoes comp
     WHERE pck_kv9_ponto.centesimaltominute(comp.qtdhoras) <> 0
     GROUP BY comp.idcompensado
), compensando AS (
    SELECT comp.idcompensando AS id, sum(pck_kv9_ponto.centesimaltominute(comp.qtdhoras)) AS qtdhoras
      FROM pt_bh_compensacoes comp
     WHERE pck_kv9_ponto.centesimaltominute(comp.qtdhoras) <> 0
     GROUP BY comp.idcompensando
)
SELECT mov.id, mov.idpessoa, mov.idbancohoras, mov.databanco, mov.datavalidade, mov.tipomovimentacao,
       CASE WHEN mov.tipomovimentacao = 'C' THEN 'Crédito' ELSE 'Débito' END AS txttipomovimentacao,
       mov.datapagamento, mov.idprocessopagto, mov.eventoentrada, mov.evento AS eventosaida,
       mov.coeficiente AS coeficienteentrada, mov.coeficientesaida,
       pck_kv9_ponto.centesimaltominute(mov.qtdhoras) AS qtdhoras,
       pck_kv9_ponto.centesimaltominute(mov.qtdhorasreais) AS qtdhorasreais,
       pck_kv9_ponto.centesimaltominute(mov.qtdhorassaida) AS qtdhorassaida,
       coalesce(compensando.qtdhoras, 0) AS qtdhorascompensando,
       coalesce(compensado.qtdhoras, 0) AS qtdhorascompensadas,
       coalesce(compensando.qtdhoras, 0) + coalesce(compensado.qtdhoras, 0) AS qtdcompensacoes,
       pck_kv9_ponto.centesimaltominute((coalesce(mov.qtdhoraspagas, 0) / mov.coeficientesaida) * mov.coeficiente)
           AS qtdhoraspagasbh,
       pck_kv9_ponto.centesimaltominute(mov.qtdhoraspagas) AS qtdhoraspagasfolha, mov.tipodia
  FROM pt_bh_movimentacoes mov
  LEFT JOIN compensado ON compensado.id = mov.id
  LEFT JOIN compensando ON compensando.id = mov.id
 WHERE mov.datacompensacao IS NULL
