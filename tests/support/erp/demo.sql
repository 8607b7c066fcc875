-- The demo company's side of the ERP stand-in (scripts/demo loads it after morvanta.sql): stock of the demo's EPI
-- products in the company's depots, the blocked product of the refused request, and the two requisitions that the
-- demo's requests "EPIs de admissão" and "Protetores da linha 2" (attended) were sent as.
insert into @ESQ@.mrv_estoque values
    ('001', '001', '01', 'Depósito Central', 'P-LUVA-01', 200),
    ('001', '001', '01', 'Depósito Central', 'P-PROT-02', 120),
    ('001', '001', '01', 'Depósito Central', 'P-OCUL-03', 40),
    ('001', '001', '03', 'Depósito da Obra', 'P-OCUL-03', 12),
    ('001', '001', '09', 'Depósito Geral', 'P-PROT-02', 60),
    ('001', '001', '07', 'Depósito Externo', 'P-LUVA-01', 30);
insert into @ESQ@.mrv_produto_recusado values ('P-OCUL-03', 120);
insert into @ESQ@.mrv_requisicao (requisicao, empresa, filial, aplicacao, requisitante, data_requisicao, origem,
                                  observacao, ndo, situacao) values
    ('00000001', '001', '001', 'APL001', 'RQ0001', current_date - 20, '59', 'Entregar no início do turno.', 'NDO001', 'P'),
    ('00000002', '001', '001', 'APL001', 'RQ0001', current_date - 40, '59', 'Entregar no início do turno.', 'NDO001', 'A');
insert into @ESQ@.mrv_requisicao_item values
    ('00000001', 1, '01', 'P-LUVA-01', 2, null, null, 'PAR'),
    ('00000001', 2, '01', 'P-PROT-02', 4, null, null, 'UN'),
    ('00000002', 1, '01', 'P-PROT-02', 10, null, null, 'UN');
select setval('@ESQ@.mrv_requisicao_seq', 2);
