SELECT {{colunas:fp_calculado:f}} FROM fp_calculado f
UNION ALL
SELECT {{colunas:fp_calculado:t}} FROM fp_calculado_transferido t
