-- The managers of each team member's team: a manager linked with gestorSubNiveis '1' also manages every team whose
-- code starts with that team's code. One row per member, manager and team, with the lowest sub-level flag and order.
-- Members who are inactive or candidates are left out.
-- The team managers are derived tables rather than a WITH list: PostgreSQL does not merge a view that holds a WITH
-- into the query that reads it, so every one of the person's columns would be built for every row even when the
-- caller wants only the id; with a large team that dominated the manager pages.
SELECT equipes.idgestor AS idgestor, equipes.idequipe AS idequipe, equipes.ordemequipe AS ordemgestor,
       equipes.gestorsubniveis AS gestorsubniveis, equipes.codequipe AS codequipe, eq.nome AS nomeequipe,
       eq.coddepartamento AS coddepartamentoequipe, equipes.idequipe AS idequipepessoa,
       equipes.codequipe AS codequipepessoa, p.id AS idpessoa, {{colunas:pessoas:p}}
  FROM gpe_equipes_pessoas eqp
  LEFT JOIN (
        SELECT diretos.idgestor, min(diretos.gestorsubniveis) AS gestorsubniveis, min(diretos.ordem) AS ordemequipe,
               coalesce(indiretos.idequipe, diretos.idequipe) AS idequipe,
               coalesce(indiretos.codequipe, diretos.codequipe) AS codequipe
          FROM (SELECT gg.idpessoa AS idgestor, gg.gestorsubniveis, gg.ordem, ge.id AS idequipe, ge.codigo AS codequipe
                  FROM gpe_equipes ge
                  LEFT JOIN gpe_equipes_gestores gg ON gg.idequipe = ge.id) diretos
          LEFT JOIN (SELECT gg.idpessoa AS idgestor, ge.id AS idequipe, ge.codigo AS codequipe
                       FROM gpe_equipes ge
                       LEFT JOIN gpe_equipes_gestores gg ON gg.idequipe = ge.id) indiretos
            ON diretos.gestorsubniveis = '1'
           AND indiretos.codequipe LIKE (coalesce(diretos.codequipe, '') || '%')
           AND ((diretos.idgestor = indiretos.idgestor AND diretos.idequipe = indiretos.idequipe)
                OR ((indiretos.idgestor IS NULL OR diretos.idgestor <> indiretos.idgestor)
                    AND diretos.idequipe <> indiretos.idequipe))
         GROUP BY diretos.idgestor, coalesce(indiretos.idequipe, diretos.idequipe),
                  coalesce(indiretos.codequipe, diretos.codequipe)
       ) equipes ON equipes.idequipe = eqp.idequipe
  LEFT JOIN gpe_equipes eq ON eq.id = equipes.idequipe
  LEFT JOIN pessoas p ON p.id = eqp.idpessoa
 WHERE p.inativo <> '1' AND p.tipopessoa <> 'C'
