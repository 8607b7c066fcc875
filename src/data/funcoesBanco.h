#pragma once
// The shared functions that read or write the database: one-value lookups, mandatory fields of a screen, column lists,
// "in" conditions, the SMTP-settings test, the goals of evaluations, data sets as JSON, the portal's password rules
// and the processing lock that keeps long calculations from running twice at once.
#include "DataSet.h"
#include "DateTime.h"
#include "QueryBuilder.h"
#include "Variant.h"

#include <memory>
#include <string>
#include <vector>

// Closes and frees a data set; none does nothing.
void fecharDataSet(std::unique_ptr<TDataSet>& dataSet);

// Whether the screen's routine marks the column (compared in lower case) as mandatory.
bool campoObrigatorio(const std::string& rotina, const std::string& campo);
// "p.id, p.nome" for the catalogue table or view, or with `campoAlias` "p.id pid, p.nome pnome" (the alias cut to
// 30 characters). Not in the catalogue: an error notice titled "Banco de dados" and empty text.
std::string AdicionaTodosOsCampos(const std::string& ptabela, const std::string& palias, bool campoAlias);
std::string AdicionaTodosOsCamposTag(const std::string& ptabela, const std::string& palias);
// The first matching row's value; empty text when an argument is empty, no row matches or the value is null.
Variant getDadoTabela(const std::string& tabela, const std::string& campoChave, const std::string& campoRetorno,
                      const std::string& valor, bool lHistorico);
Variant getDadoTabela(const std::string& tabela, const std::string& campoRetorno);
std::string getTipoLogradouro(const std::string& value, bool retornaSigla);
// The catalogue table's columns in lower case without "id", joined by ", ".
std::string getFieldsWithoutID(const std::string& tabela, const std::string& alias);
// "( campo in ( 'a', 'b' ) )", split into "or"-joined chunks of 999 ("and"-joined for not in). No values: "( 1=1 )"
// for not in and "( 1=0 )" for in, which select what an empty list means.
std::string getInWhere(const std::string& campo, TInClause inClause, const std::vector<std::string>& valores);
// "and " when the builder already has a condition.
std::string addAnd(const TQueryBuilder& builder);
bool ConfiguracaoSMTPValida();
// One line "idAvaliacao - nome" per question of the goal; the list is emptied first.
bool getStatusMetaVinculada(std::vector<std::string>& lista, int idMeta);
// One line per answered question of the goal, appended to the list.
bool getStatusMetaRespondida(std::vector<std::string>& lista, int idMeta);
// The records as a compact JSON array (only the record being edited while editing); empty text for none.
std::string DataSetToJsonString(TDataSet* pDataSet);

// Whether the password meets the portal's rules (minimum length, digits and special characters "()!@#$%^&*");
// `mensagem` says what is missing.
bool validarSenhaPortal(const std::string& senha, std::string& mensagem);
// The rules themselves, as read from portal_configuracao (0: the rule is off).
bool validarSenhaPortal(const std::string& senha, int tamanhoMin, int qtdMinNumero, int qtdMinCaracEsp,
                        std::string& mensagem);

// The processing lock. A routine claimed by a live holder refuses every other claimer, in this process or any other,
// until the holder ends it or its database session ends. Claims of the calling browser session (or thread, outside a
// request) are its own and may be taken again; they nest, and only the outermost release frees the routine.
bool iniciarProcessamento(const std::string& rotina, std::string& usuarioProcesso, std::string& maquina,
                          TDateTime& dataHora, bool& apresentouMensagem, bool apresentarMensagem,
                          const std::string& mensagem, bool grava);
void finalizarProcessamento(const std::string& rotina);
// Claims the time-clock routine of the period, or of the period and person; refused: TExceptionProcessoPonto.
void iniciarProcessamentoPonto(bool individual, int idPeriodo, int idpessoa);
