#include "RespostasRetidas.h"

std::string sqlChaveRespostasRetidas(const std::string& tabelaAnonimo, const std::string& pesquisa,
                                     const std::string& pessoa)
{
    return "hashtextextended('respostas anonimas:' || current_schema() || ':" + tabelaAnonimo + ":' || cast(" +
           pesquisa + " as text) || ':' || cast(" + pessoa + " as text), 0)";
}

std::string sqlRespostasRetidas(const std::string& tabelaAnonimo, const std::string& pesquisa,
                                const std::string& pessoa)
{
    // A bigint advisory key is shown split in two: its high half as classid, its low half as objid.
    return "exists (select 1 from pg_locks l, (select " + sqlChaveRespostasRetidas(tabelaAnonimo, pesquisa, pessoa) +
           " k) c where l.locktype = 'advisory' and l.objsubid = 1 and l.granted and l.classid = cast((c.k >> 32) & "
           "4294967295 as oid) and l.objid = cast(c.k & 4294967295 as oid))";
}
