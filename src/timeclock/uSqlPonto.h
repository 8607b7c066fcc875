#pragma once
// Pieces of time-clock statements shared by the mirror, the statements and the punch-group rules.
#include <string>

// GREATEST and LEAST over two dates as the time clock has always read them: a missing argument gives no date (a
// person without a membership finds no period), where PostgreSQL would ignore it.
inline std::string maiorData(const std::string& a, const std::string& b)
{
    return "case when " + a + " is null or " + b + " is null then null else greatest( " + a + ", " + b + " ) end";
}
inline std::string menorData(const std::string& a, const std::string& b)
{
    return "case when " + a + " is null or " + b + " is null then null else least( " + a + ", " + b + " ) end";
}
