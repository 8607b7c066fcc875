-- The calculated payroll rows that are not provisions, together with the eSocial calculated rows.
SELECT c.idprocesso AS idprocesso, c.idpessoa AS idpessoa, c.evento AS evento, c.referencia AS referencia,
       c.valor AS valor, c.dtpagamento AS dtpagamento, c.provisao AS provisao
  FROM (SELECT idprocesso, idpessoa, evento::varchar AS evento, referencia::numeric AS referencia,
               valor::numeric AS valor, dtpagamento, provisao::varchar AS provisao
          FROM fp_calculado
         WHERE provisao = '0'
        UNION ALL
        SELECT idprocesso, idpessoa, codrubr, qtdrubr, vrrubr, dtpagamento, '0'
          FROM fp_calculado_esocial) c
