#pragma once
// The report repository belongs to the suite's own users (usuarios, the HR staff): an active user whose password
// matches the one the suite stores and whose group holds the repository's right. Every failure gives one text, so
// that an answer never tells which of login, password or right was wrong.
#include <memory>
#include <optional>
#include <string>

class TADOConnection;
class TADOQuery;

inline constexpr const char* kRotinaRepositorio = "repositorio_relatorios";
inline constexpr const char* kOperacaoRepositorio = "ACE";
inline constexpr const char* kModuloRepositorio = "GR";
inline constexpr const char* kMsgLoginRepositorio = "Usuário/senha não foram encontrados ou sem acesso ao "
                                                    "repositório de relatórios";

// The user's login as stored, when login, password and right all check; nullopt otherwise.
std::optional<std::string> autenticarUsuarioRepositorio(TADOConnection& conexao, const std::string& login,
                                                        const std::string& senha);
// The same in two steps, so that the read can go in the round trip of another statement: the read (on `conexao`, not
// open yet) finds the user's row only when login, password and right match; the check answers the login as stored.
std::unique_ptr<TADOQuery> leituraUsuarioRepositorio(TADOConnection& conexao, const std::string& login,
                                                     const std::string& senha);
std::optional<std::string> conferirUsuarioRepositorio(TADOQuery& leitura, const std::string& login,
                                                      const std::string& senha);
// Whether the login still names an active user whose group holds the repository's right: a right taken away ends
// the repository's pages at the next request.
bool direitoRepositorio(TADOConnection& conexao, const std::string& login);
