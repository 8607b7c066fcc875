#pragma once
// Two steps of the pool start: classifying the connected database from the suite settings (only a production
// database sends e-mail), and loading the department mask of the competence in use.
#include <string>

enum TTipoBanco
{
    tbTeste,
    tbProducao,
    tbIndefinido,
};

// Production when configuracoes.SchemaProducao names the pool's schema (case aside), test when it names another,
// undefined when the column is missing or empty. A database error reaches the pool start.
void checarTipoBanco();
// The schema as the pool's connections see it; the check compares this with the configured production schema.
void checarTipoBanco(const std::string& esquema);
TTipoBanco getTipoBancoSchema();
void setTipoBancoSchema(TTipoBanco tipo);
// "Teste", "Produção" or "Indefinido".
std::string getDescTipoBanco();

// Sets MASK_DEPARTAMENTO from the settings of the competence in use (the month's copy for a past competence). Never
// raises: any failure gives the default mask.
void carregarMascaraDepartamento();
