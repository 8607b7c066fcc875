#pragma once
// Shared pieces of the business operations: the login the hosting API server recorded for the calling thread, the
// person lookup, the reading of ISO-8601 date texts and regular-expression matching (PCRE2), and the texts an API host
// keeps of its database.
#include "DateTime.h"

#include <string>

namespace TApiCommonsSessao
{
// The login an API server recorded for the thread; the portal is served by no such server, so "Indefinido".
std::string getUsuarioLogin();
} // namespace TApiCommonsSessao

namespace TApiCommonsUtils
{
// Whether a person with that id (greater than 0) exists; a database failure goes to the caller.
bool PessoaExiste(int pIdPessoa);
// A date "yyyy-mm-dd", alone or followed by "T" or a blank and "hh:mm:ss" (a fraction and a zone may follow the
// seconds; the zone is not applied); anything else gives false and 0.
bool TryStrDateToDateTime(const std::string& strDate, TDateTime& resultDate);
// Whether the text matches the Perl-compatible expression; an expression that does not compile matches nothing. Each
// expression is compiled at its first use and kept: pass the code's own patterns, never a text a user typed.
bool VerificarExpressaoReg(const std::string& str, const std::string& exp);
} // namespace TApiCommonsUtils

// The database an API host serves (API version, version, user, password, server and schema); the portal neither
// sets nor reads them.
extern std::string DBTuvexVersaoApi, DBTuvexVersao, DBTuvexUsuario, DBTuvexSenha, DBTuvexServidor, DBTuvexEsquema;
