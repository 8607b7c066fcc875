#pragma once
// The advisory lock under which a portal process holds a person's anonymous survey answers not written yet
// (src/evaluation/uRespostasAnonimas.h), as SQL over expressions that give the survey and the person: the lock's key,
// and the condition that some session holds it. Advisory locks belong to the whole database, where several
// installations may live in schemas of their own: the key names the schema and the table as well.
#include <string>

std::string sqlChaveRespostasRetidas(const std::string& tabelaAnonimo, const std::string& pesquisa,
                                     const std::string& pessoa);
// Read from the server's lock table, without taking the lock.
std::string sqlRespostasRetidas(const std::string& tabelaAnonimo, const std::string& pesquisa,
                                const std::string& pessoa);
