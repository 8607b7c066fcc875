SELECT {{colunas:pessoas:p}}, s.idpessoa, s.situacao, s.idfuncaosmt, s.especialidade, s.agenda_horainicial,
       s.agenda_horafinal, s.agenda_interv_horainicial, s.agenda_interv_horafinal
FROM smt_profissionais s
LEFT JOIN pessoas p ON p.id = s.idpessoa
LEFT JOIN smt_funcoes f ON f.id = s.idfuncaosmt
WHERE f.marcacaoexame = '1' AND s.situacao = 'A'
