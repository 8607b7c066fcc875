#pragma once
// The time clock's day types and the fixed lists of column names and irregularity codes its units share.
#include "uOpcoesIrregularidades.h"

#include <array>
#include <string_view>

// The order is stored: the band letters and the day-type reports follow these ordinals.
enum TTipoDia
{
    tdNormal,
    tdSabado,
    tdDomingo,
    tdRepouso,
    tdFeriado,
};

// The mirror's six ignored-punch columns and their manual twins.
inline constexpr std::array<std::string_view, 6> ESP_IGNORADO = {"ignorado1", "ignorado2", "ignorado3",
                                                                 "ignorado4", "ignorado5", "ignorado6"};
inline constexpr std::array<std::string_view, 6> ESP_IGNORADO_USR = {"ignorado1_alt", "ignorado2_alt", "ignorado3_alt",
                                                                     "ignorado4_alt", "ignorado5_alt", "ignorado6_alt"};

// Slot order throughout: slot 1 entry, slot 1 exit, slot 2 entry, ... slot 4 exit, as HORARIO_ESCALA (uHorarioTrabalho)
// names a work schedule's columns; these name the mirror's programmed and realised columns.
inline constexpr std::array<std::string_view, 8> ESP_PROGRAMADO = {
    "prog_horarioentrada", "prog_interventrada", "prog_intervsaida", "prog_horariosaida",
    "prog_entrada3",       "prog_saida3",        "prog_entrada4",    "prog_saida4"};
inline constexpr std::array<std::string_view, 8> ESP_REALIZADO = {
    "real_horarioentrada", "real_interventrada", "real_intervsaida", "real_horariosaida",
    "real_entrada3",       "real_saida3",        "real_entrada4",    "real_saida4"};
// The mark of each realised column: "U"/"X" keep a punch when its day is laid down again, "I" a punch a user
// informed, "P" a pre-marked punch the calculation inserted.
inline constexpr std::array<std::string_view, 8> ESP_REALIZADO_USR = {
    "real_horarioentrada_alt", "real_interventrada_alt", "real_intervsaida_alt", "real_horariosaida_alt",
    "real_entrada3_alt",       "real_saida3_alt",        "real_entrada4_alt",    "real_saida4_alt"};
