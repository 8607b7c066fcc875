-- The time clock's database package. The portal's views and statements call it by the package's name, so it lives
-- in a schema of that name; callers write the routines' mixed-case names, which fold to the lower-case ones here.
--
-- Conventions: hour quantities in the hour-bank tables are centesimal hours (1.5 is an hour and a half); durations are
-- timestamps counted from 30/12/1899 (31/12/1899 01:30 is 25 hours 30 minutes). Tables are found through the caller's
-- search path, so one installation of the package serves every schema of the database. No routine builds SQL from
-- its arguments, and none commits: the procedures join the caller's transaction, or are one of their own when called
-- alone.
CREATE SCHEMA IF NOT EXISTS pck_kv9_ponto;

-- Internal to the compensation drivers. Works one movement's signed amount in minutes into the pending list
-- (ids and amounts side by side, oldest first) and the running balance, which always carries the sign of every
-- pending amount. An amount against the balance works off pending entries, oldest first, recording in
-- pt_bh_compensacoes (in centesimal hours) what it compensated; what it cannot work off becomes the only entry.
CREATE OR REPLACE PROCEDURE pck_kv9_ponto.compensarSaldoBH(pIdMov numeric, pQtdHoras numeric,
                                                           INOUT aIds numeric[], INOUT aSaldos numeric[],
                                                           INOUT nSaldoComp numeric)
LANGUAGE plpgsql AS $$
DECLARE
    r numeric := pQtdHoras;
    c numeric;
    i integer := 1;
    primeiroPendente integer := 1;
    n integer := coalesce(array_length(aIds, 1), 0);
BEGIN
    IF nSaldoComp = 0 OR (nSaldoComp > 0 AND pQtdHoras > 0) OR (nSaldoComp < 0 AND pQtdHoras < 0) THEN
        aIds := aIds || pIdMov;
        aSaldos := aSaldos || pQtdHoras;
        nSaldoComp := nSaldoComp + pQtdHoras;
        RETURN;
    END IF;
    WHILE i <= n LOOP
        IF abs(r) >= abs(aSaldos[i]) THEN
            c := aSaldos[i];
            r := r + c;
            primeiroPendente := i + 1;
        ELSE
            c := -r;
            aSaldos[i] := aSaldos[i] + r;
            r := 0;
        END IF;
        INSERT INTO pt_bh_compensacoes (idCompensando, idCompensado, qtdHoras) VALUES (pIdMov, aIds[i], abs(c / 60));
        nSaldoComp := nSaldoComp - c;
        EXIT WHEN r = 0;
        i := i + 1;
    END LOOP;
    IF r <> 0 THEN
        aIds := ARRAY[pIdMov];
        aSaldos := ARRAY[r];
        nSaldoComp := nSaldoComp + r;
    ELSE
        aIds := aIds[primeiroPendente:n];
        aSaldos := aSaldos[primeiroPendente:n];
    END IF;
END
$$;

-- Centesimal hours to a day fraction (1.5 gives 0.0625), moved to the nearest whole minute: 30 seconds and more go
-- away from zero.
CREATE OR REPLACE FUNCTION pck_kv9_ponto.centesimalToTime(pHoras numeric) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    h numeric := round(pHoras, 4);
    resultado numeric;
    s numeric;
    sinal integer;
BEGIN
    IF h IS NULL THEN
        RETURN NULL;
    END IF;
    resultado := trunc(h) / 24 + (h - trunc(h)) / 24;
    s := mod(floor(mod(round(abs(resultado * 86400000)), 86400000) / 1000), 60);
    IF s > 0 THEN
        sinal := CASE WHEN h > 0 THEN 1 ELSE -1 END;
        IF s >= 30 THEN
            resultado := resultado + (60 - s) / 86400 * sinal;
        ELSE
            resultado := resultado - s / 86400 * sinal;
        END IF;
    END IF;
    RETURN resultado;
END
$$;

-- A day fraction to centesimal hours: 0.0625 gives 1.5.
CREATE OR REPLACE FUNCTION pck_kv9_ponto.timeToCentesimal(pCentesimal numeric) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
    RETURN (pCentesimal - trunc(pCentesimal)) * 24 + trunc(pCentesimal) * 24;
END
$$;

-- Minutes to a duration text: 90 gives 01:30, -75 gives -01:15, 6000 gives 100:00. Zero (and no value) gives no
-- text, or 00:00 when brancoZero is 0. A fraction of a minute is cut off.
CREATE OR REPLACE FUNCTION pck_kv9_ponto.minutesToTimeString(valor numeric, brancoZero integer DEFAULT 1) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    resultado text := CASE WHEN brancoZero = 0 THEN '00:00' END;
    v numeric;
    horas numeric;
    minutos numeric;
    textoHoras text;
BEGIN
    IF valor IS NULL OR valor = 0 THEN
        RETURN resultado;
    END IF;
    v := round(valor, 2);
    horas := trunc(abs(v) / 60);
    minutos := trunc(abs(v) - horas * 60);
    textoHoras := CASE WHEN horas <= 99 THEN lpad(horas::text, 2, '0') ELSE horas::text END;
    resultado := CASE WHEN v < 0 THEN '-' ELSE '' END || textoHoras || ':' || lpad(minutos::text, 2, '0');
    IF length(textoHoras) > 8 OR length(resultado) > 11 THEN
        RAISE EXCEPTION 'Duração longa demais para o texto de horas: % minutos', valor
            USING ERRCODE = 'numeric_value_out_of_range';
    END IF;
    RETURN resultado;
END
$$;

-- The three compensation drivers share this walk: the open movements in scope (a null filter takes all), each
-- person's movements of one bank together, oldest first, the state reset at each change of person or bank. A
-- movement counts with what is still open of it: its minutes less the minutes already compensated by or against it
-- and less the minutes paid, so a second run over unchanged data records nothing.
CREATE OR REPLACE PROCEDURE pck_kv9_ponto.compensarMovimentos(pIdPessoa numeric, pIdBH numeric, pIdPeriodo numeric)
LANGUAGE plpgsql AS $$
DECLARE
    m record;
    aIds numeric[] := '{}';
    aSaldos numeric[] := '{}';
    nSaldoComp numeric := 0;
    pessoaAtual numeric := 0;
    bancoAtual numeric := 0;
BEGIN
    FOR m IN
        SELECT mov.id, mov.idPessoa, mov.idBancoHoras, sign(mov.qtdHoras) * aberto.minutos AS qtdHoras
          FROM pt_bh_movimentacoes mov
          CROSS JOIN LATERAL (
              SELECT abs(pck_kv9_ponto.centesimalToMinute(mov.qtdHoras))
                     - coalesce((SELECT sum(abs(pck_kv9_ponto.centesimalToMinute(comp.qtdHoras)))
                                   FROM pt_bh_compensacoes comp
                                  WHERE comp.idCompensando = mov.id OR comp.idCompensado = mov.id), 0)
                     - coalesce(abs(pck_kv9_ponto.centesimalToMinute(
                           coalesce(mov.qtdHorasPagas, 0) / mov.coeficienteSaida * mov.coeficiente)), 0) AS minutos
          ) aberto
         WHERE mov.dataCompensacao IS NULL
           AND aberto.minutos > 0
           AND (pIdPessoa IS NULL OR mov.idPessoa = pIdPessoa)
           AND (pIdBH IS NULL OR mov.idBancoHoras = pIdBH)
           AND (pIdPeriodo IS NULL OR EXISTS (
                   SELECT 1
                     FROM pt_periodos per
                     JOIN pt_periodos_pessoas pp ON pp.idPeriodo = per.id
                    WHERE per.id = pIdPeriodo
                      AND pp.idPessoa = mov.idPessoa
                      AND mov.dataBanco >= date_trunc('day', per.dataInicio)
                      AND mov.dataBanco < date_trunc('day', per.dataFim) + interval '1 day'))
         ORDER BY mov.idPessoa, mov.idBancoHoras, mov.dataBanco, mov.id
    LOOP
        IF m.idPessoa IS DISTINCT FROM pessoaAtual OR m.idBancoHoras IS DISTINCT FROM bancoAtual THEN
            pessoaAtual := m.idPessoa;
            bancoAtual := m.idBancoHoras;
            aIds := '{}';
            aSaldos := '{}';
            nSaldoComp := 0;
        END IF;
        CALL pck_kv9_ponto.compensarSaldoBH(m.id, m.qtdHoras, aIds, aSaldos, nSaldoComp);
    END LOOP;
END
$$;

CREATE OR REPLACE PROCEDURE pck_kv9_ponto.compensarBH(pIdPessoa numeric, pIdBH numeric)
LANGUAGE plpgsql AS $$
BEGIN
    IF pIdPessoa IS NOT NULL AND pIdBH IS NOT NULL THEN
        CALL pck_kv9_ponto.compensarMovimentos(pIdPessoa, pIdBH, NULL);
    END IF;
END
$$;

CREATE OR REPLACE PROCEDURE pck_kv9_ponto.compensarBHById(pIdBH numeric)
LANGUAGE plpgsql AS $$
BEGIN
    IF pIdBH IS NOT NULL THEN
        CALL pck_kv9_ponto.compensarMovimentos(NULL, pIdBH, NULL);
    END IF;
END
$$;

CREATE OR REPLACE PROCEDURE pck_kv9_ponto.compensarBHByPeriodo(pIdPeriodo numeric)
LANGUAGE plpgsql AS $$
BEGIN
    IF pIdPeriodo IS NOT NULL THEN
        CALL pck_kv9_ponto.compensarMovimentos(NULL, NULL, pIdPeriodo);
    END IF;
END
$$;

-- Shared by the two balance functions: the statement's balance after the nearest parent row on or before
-- pDataLimite, in the bank of pDataReferencia. No statement row gives no value, as a calling select sees it.
CREATE OR REPLACE FUNCTION pck_kv9_ponto.saldoBH(pIdPessoa numeric, pDataReferencia timestamp(0), pIdBH numeric,
                                                 pDataLimite timestamp(0)) RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
DECLARE
    achou boolean;
    idSindicato numeric;
    idBH numeric;
    saldo numeric;
BEGIN
    SELECT e.resultado, e.pIdSindicato, e.pIdBH INTO achou, idSindicato, idBH
      FROM pck_kv9_ponto.getBancoHorasEpoca(pIdPessoa, pDataReferencia) e;
    IF NOT achou THEN
        RETURN 0;
    END IF;
    IF pIdBH IS NOT NULL AND pIdBH IS DISTINCT FROM idBH THEN
        RETURN 0;
    END IF;
    SELECT ext.qtdSaldoAtual INTO saldo
      FROM extrato_bh_compensacoes_v ext
     WHERE ext.idPessoa = pIdPessoa
       AND ext.idBancoHoras = idBH
       AND ext.dataBanco <= pDataLimite
       AND ext.isRegistroPai = 1
     ORDER BY pDataLimite - ext.dataBanco, ext.id DESC
     LIMIT 1;
    IF NOT FOUND THEN
        RETURN NULL;
    END IF;
    RETURN coalesce(saldo, 0);
END
$$;

-- The person's hour-bank balance in minutes on the date, in the bank the person was in on it; 0 when asked for
-- another bank or when the person had none.
CREATE OR REPLACE FUNCTION pck_kv9_ponto.getSaldoAtualBH(pIdPessoa numeric, pDataReferencia timestamp(0),
                                                         pIdBH numeric DEFAULT NULL) RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
BEGIN
    RETURN pck_kv9_ponto.saldoBH(pIdPessoa, pDataReferencia, pIdBH, pDataReferencia);
END
$$;

-- The balance at the end of the day before, in the bank of the date itself.
CREATE OR REPLACE FUNCTION pck_kv9_ponto.getSaldoAnteriorBH(pIdPessoa numeric, pDataReferencia timestamp(0),
                                                            pIdBH numeric DEFAULT NULL) RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
BEGIN
    RETURN pck_kv9_ponto.saldoBH(pIdPessoa, pDataReferencia, pIdBH, pDataReferencia - interval '1 day');
END
$$;

-- The hour-bank day type of the person's mirror day: F holiday, S Saturday, D Sunday, R rest day, N normal. A day
-- that is not in the mirror, or is in it twice, is an error.
CREATE OR REPLACE FUNCTION pck_kv9_ponto.getTipoDia(pIdPessoa numeric, pData timestamp(0)) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
    dia record;
BEGIN
    SELECT e.idFeriado, e.dataPonto, h.id AS idHorario, h.horarioFolga INTO STRICT dia
      FROM pt_espelhoponto e
      LEFT JOIN horariotrabalho h ON h.id = e.prog_idHorario
     WHERE e.idPessoa = pIdPessoa
       AND e.dataPonto = pData;
    RETURN CASE
        WHEN dia.idFeriado IS NOT NULL THEN 'F'
        WHEN extract(isodow FROM dia.dataPonto) = 6 THEN 'S'
        WHEN extract(isodow FROM dia.dataPonto) = 7 THEN 'D'
        WHEN dia.idHorario IS NOT NULL AND dia.horarioFolga = '1' THEN 'R'
        ELSE 'N'
    END;
END
$$;

-- Pays part or all of what is open of a movement. A movement already partly paid has the payment split off into a
-- child movement; a payment above what is open is ignored. Compensations that the payments and compensations of
-- the movement now exceed are dropped, for the next compensation run to redo. The hours are compared by size: a
-- debit's quantity is negative, and compensations within it stay until the next compensation run replaces them.
CREATE OR REPLACE PROCEDURE pck_kv9_ponto.pagarMovimentacaoBH(pIdMovimentacao numeric, pIdProcessoPagto numeric,
                                                              pDataPagamento timestamp(0), pValorPago numeric DEFAULT 0)
LANGUAGE plpgsql AS $$
DECLARE
    mov record;
    h numeric;
    p numeric;
    valor numeric := coalesce(pValorPago, 0);
    q numeric;
    c numeric;
BEGIN
    SELECT * INTO STRICT mov FROM pt_bh_movimentacoes WHERE id = pIdMovimentacao;
    h := coalesce(mov.qtdHorasSaida, 0);
    p := coalesce(mov.qtdHorasPagas, 0);
    IF round(h, 2) - round(p, 2) <> 0
       AND (abs(round(valor, 2)) <= abs(round(h, 2) - round(p, 2)) OR abs(valor - (h - p)) <= 0.005) THEN
        IF p <> 0 THEN
            UPDATE pt_bh_movimentacoes
               SET qtdHoras = qtdHoras - (valor / coeficienteSaida) * coeficiente,
                   qtdHorasReais = qtdHorasReais - valor / coeficienteSaida,
                   qtdHorasSaida = qtdHorasSaida - valor
             WHERE id = pIdMovimentacao;
            INSERT INTO pt_bh_movimentacoes (dataBanco, idPessoa, coeficiente, tipoMovimentacao, dataValidade,
                                             dataCompensacao, evento, tipoDia, coeficienteSaida, eventoEntrada,
                                             idBancoHoras, qtdHoras, qtdHorasReais, qtdHorasSaida, qtdHorasPagas,
                                             inclusaoManual, acertoSaldo, dataPagamento, idProcessoPagto,
                                             id_registroOrigem)
            VALUES (mov.dataBanco, mov.idPessoa, mov.coeficiente, mov.tipoMovimentacao, mov.dataValidade,
                    mov.dataCompensacao, mov.evento, mov.tipoDia, mov.coeficienteSaida, mov.eventoEntrada,
                    mov.idBancoHoras, (valor / mov.coeficienteSaida) * mov.coeficiente, valor / mov.coeficienteSaida,
                    valor, valor, '0', '0', pDataPagamento, pIdProcessoPagto, pIdMovimentacao);
        ELSE
            UPDATE pt_bh_movimentacoes
               SET qtdHorasPagas = valor, dataPagamento = pDataPagamento, idProcessoPagto = pIdProcessoPagto
             WHERE id = pIdMovimentacao;
        END IF;
    END IF;
    SELECT qtdHoras, coalesce(qtdHorasPagas, 0) INTO q, p FROM pt_bh_movimentacoes WHERE id = pIdMovimentacao;
    SELECT coalesce(sum(qtdHoras), 0) INTO c
      FROM pt_bh_compensacoes
     WHERE idCompensando = pIdMovimentacao OR idCompensado = pIdMovimentacao;
    IF abs(p) + abs(c) > abs(q) THEN
        DELETE FROM pt_bh_compensacoes WHERE idCompensando = pIdMovimentacao OR idCompensado = pIdMovimentacao;
    END IF;
END
$$;

-- The hour bank the person was in on the date: that of the latest movement up to it, with the bank's union.
CREATE OR REPLACE FUNCTION pck_kv9_ponto.getBancoHorasEpoca(pIdPessoa numeric, pDataReferencia timestamp(0),
                                                            OUT resultado boolean, OUT pIdSindicato numeric,
                                                            OUT pIdBH numeric)
LANGUAGE plpgsql STABLE AS $$
BEGIN
    SELECT mov.idBancoHoras, bh.idSindicato INTO pIdBH, pIdSindicato
      FROM pt_bh_movimentacoes mov
      LEFT JOIN pt_bancoshoras bh ON bh.id = mov.idBancoHoras
     WHERE mov.idPessoa = pIdPessoa
       AND mov.dataBanco <= pDataReferencia
     ORDER BY mov.dataBanco DESC, mov.id DESC
     LIMIT 1;
    resultado := FOUND;
END
$$;

-- Centesimal hours (1.5 is an hour and a half) to whole minutes. The minutes of the fraction are rounded half to
-- even, and 60 of them carry into the hour: 1.5 gives 90, 1.999 gives 120, -0.25 gives -15.
CREATE OR REPLACE FUNCTION pck_kv9_ponto.centesimalToMinute(valor numeric) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    v numeric;
    horas numeric;
    fracao numeric;
    minutos numeric;
BEGIN
    IF valor IS NULL THEN
        RETURN NULL;
    END IF;
    IF valor = 0 THEN
        RETURN 0;
    END IF;
    v := abs(valor);
    horas := trunc(v);
    fracao := greatest(v - horas, 0) * 60;
    minutos := floor(fracao);
    IF fracao - minutos > 0.5 OR (fracao - minutos = 0.5 AND mod(minutos, 2) = 1) THEN
        minutos := minutos + 1;
    END IF;
    IF minutos = 60 THEN
        minutos := 0;
        horas := horas + 1;
    END IF;
    RETURN sign(valor) * (horas * 60 + minutos);
END
$$;

CREATE OR REPLACE FUNCTION pck_kv9_ponto.centesimalToMinute(valor double precision) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT pck_kv9_ponto.centesimalToMinute(valor::numeric) $$;

-- The money value of minutes at the person's hourly rate (a monthly salary spread over the monthly workload). Any
-- failure, a zero workload among them, gives 0.
CREATE OR REPLACE FUNCTION pck_kv9_ponto.getValorNominalBH(pIdPessoa numeric, pQtdMinutos numeric) RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
DECLARE
    pessoa record;
BEGIN
    IF pQtdMinutos = 0 THEN
        RETURN 0;
    END IF;
    SELECT p.remuneracao, p.tipoSalario, c.ch_mensal INTO pessoa
      FROM pessoas p
      LEFT JOIN cargahoraria c ON c.id = p.idCargaHoraria
     WHERE p.id = pIdPessoa;
    IF NOT FOUND THEN
        RETURN 0;
    END IF;
    IF trim(pessoa.tipoSalario) = '1' THEN
        RETURN round(pessoa.remuneracao * pQtdMinutos, 2);
    END IF;
    RETURN round(pessoa.remuneracao / (pessoa.ch_mensal * 60) * pQtdMinutos, 2);
EXCEPTION WHEN OTHERS THEN
    RETURN 0;
END
$$;

-- Spreads the payment movements (those with dataCompensacao) over the person's earlier movements of another type,
-- latest first, each up to its own quantity, and writes what each was paid, when and at which output coefficient.
CREATE OR REPLACE PROCEDURE pck_kv9_ponto.ajustarPagamentosAntigos()
LANGUAGE plpgsql AS $$
DECLARE
    m record;
    pessoaAtual numeric := 0;
    -- The entries of the current person, side by side.
    aIds numeric[] := '{}';
    aPagos numeric[] := '{}';
    aMaximos numeric[] := '{}';
    aTipos text[] := '{}';
    aDatasPagto timestamp(0)[] := '{}';
    aCoeficientes numeric[] := '{}';
    r numeric;
    t numeric;
    i integer;
    cabe boolean;
BEGIN
    FOR m IN
        SELECT id, idPessoa, dataCompensacao, tipoMovimentacao, qtdHoras, qtdHorasReais, qtdHorasPagas, coeficiente,
               coeficienteSaida
          FROM pt_bh_movimentacoes
         WHERE qtdHoras - qtdHorasPagas <> 0
         ORDER BY idPessoa, dataBanco, CASE WHEN dataCompensacao IS NULL THEN 0 ELSE 1 END, id
    LOOP
        IF m.idPessoa <> pessoaAtual THEN
            IF pessoaAtual <> 0 THEN
                CALL pck_kv9_ponto.gravarPagamentosAntigos(aIds, aPagos, aDatasPagto, aCoeficientes);
                aIds := '{}';
                aPagos := '{}';
                aMaximos := '{}';
                aTipos := '{}';
                aDatasPagto := '{}';
                aCoeficientes := '{}';
            END IF;
            pessoaAtual := m.idPessoa;
        END IF;
        IF m.dataCompensacao IS NULL THEN
            aIds := aIds || m.id;
            aPagos := aPagos || m.qtdHorasPagas;
            aMaximos := aMaximos || m.qtdHoras;
            aTipos := aTipos || m.tipoMovimentacao::text;
            aDatasPagto := aDatasPagto || NULL::timestamp(0);
            aCoeficientes := aCoeficientes
                             || CASE WHEN m.qtdHoras <> m.qtdHorasReais AND m.coeficienteSaida = 1 THEN m.coeficiente
                                     ELSE m.coeficienteSaida END;
        ELSE
            r := -m.qtdHoras;
            i := coalesce(array_length(aIds, 1), 0);
            WHILE i >= 1 LOOP
                IF abs(aPagos[i]) < abs(aMaximos[i]) AND aTipos[i] IS DISTINCT FROM m.tipoMovimentacao::text
                   AND aDatasPagto[i] IS NULL THEN
                    t := aPagos[i] + r;
                    cabe := CASE WHEN t >= 0 THEN abs(t) <= abs(aMaximos[i]) ELSE aMaximos[i] <= t END;
                    IF cabe THEN
                        aPagos[i] := t;
                        r := 0;
                    ELSE
                        r := r - (aMaximos[i] - aPagos[i]);
                        aPagos[i] := aMaximos[i];
                    END IF;
                    aDatasPagto[i] := m.dataCompensacao;
                END IF;
                EXIT WHEN r = 0;
                i := i - 1;
            END LOOP;
        END IF;
    END LOOP;
    CALL pck_kv9_ponto.gravarPagamentosAntigos(aIds, aPagos, aDatasPagto, aCoeficientes);
END
$$;

-- Internal to ajustarPagamentosAntigos: writes one person's entries that received a payment.
CREATE OR REPLACE PROCEDURE pck_kv9_ponto.gravarPagamentosAntigos(aIds numeric[], aPagos numeric[],
                                                                  aDatasPagto timestamp(0)[], aCoeficientes numeric[])
LANGUAGE plpgsql AS $$
BEGIN
    FOR i IN 1 .. coalesce(array_length(aIds, 1), 0) LOOP
        IF aPagos[i] <> 0 THEN
            UPDATE pt_bh_movimentacoes
               SET qtdHorasPagas = aPagos[i], dataPagamento = aDatasPagto[i], coeficienteSaida = aCoeficientes[i]
             WHERE id = aIds[i];
        END IF;
    END LOOP;
END
$$;

-- Records a punch of the person at the current minute, under the identifier the time clock uses (badge,
-- registration code or PIS), and answers the time; a second punch in the same minute answers it too without a
-- second row, even when both arrive at once. A director's punch belongs to no person. Answers null, with nothing
-- written, when the punch cannot be recorded.
CREATE OR REPLACE FUNCTION pck_kv9_ponto.registrarBatimento(pIdPessoa numeric) RETURNS timestamp(0)
LANGUAGE plpgsql AS $$
DECLARE
    resultado timestamp(0) := date_trunc('second', statement_timestamp())::timestamp(0);
    tipoIdentificador text;
    tipoPessoa text := 'F';
    numero text := '';
    pessoa record;
BEGIN
    BEGIN
        SELECT pg.identificador INTO STRICT tipoIdentificador FROM pt_parametros_gerais pg;
    EXCEPTION WHEN no_data_found THEN
        tipoIdentificador := 'P';
    END;
    SELECT p.tipoPessoa, p.cracha, p.codigo, p.pis INTO pessoa FROM pessoas p WHERE p.id = pIdPessoa;
    IF FOUND THEN
        tipoPessoa := pessoa.tipoPessoa;
        numero := CASE tipoIdentificador WHEN 'C' THEN pessoa.cracha WHEN 'M' THEN pessoa.codigo ELSE pessoa.pis END;
    END IF;
    INSERT INTO pt_batimentos (idPessoa, numCracha, info_usuario, dataBatimento, horaBatimento, origem)
    VALUES (CASE WHEN trim(tipoPessoa) = 'D' THEN NULL ELSE pIdPessoa END, nullif(trim(numero), ''), '1',
            date_trunc('day', resultado),
            timestamp '1899-12-30' + make_interval(hours => extract(hour FROM resultado)::integer,
                                                   mins => extract(minute FROM resultado)::integer),
            'W')
    ON CONFLICT (numCracha, dataBatimento, horaBatimento) DO NOTHING;
    RETURN resultado;
EXCEPTION WHEN OTHERS THEN
    RETURN NULL;
END
$$;

-- The person's punch group on the date; -1 when none, or more than one, applies.
CREATE OR REPLACE FUNCTION pck_kv9_ponto.getIdGrupoBatimento(pIdPessoa numeric, pDataPonto timestamp(0)) RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
DECLARE
    resultado numeric;
BEGIN
    SELECT g.idGrupoBatimento INTO STRICT resultado
      FROM pt_grupos_batimentos_pessoas g
     WHERE g.idPessoa = pIdPessoa
       AND g.dataInicio <= pDataPonto
       AND (g.dataFim IS NULL OR g.dataFim >= pDataPonto);
    RETURN resultado;
EXCEPTION WHEN OTHERS THEN
    RETURN -1;
END
$$;

-- The punch group's time-clock period that holds the date; -1 when none, or more than one, does.
CREATE OR REPLACE FUNCTION pck_kv9_ponto.getIdPeriodo(pIdGrupoBatimento numeric, pDataPonto timestamp(0)) RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
DECLARE
    resultado numeric;
BEGIN
    SELECT p.id INTO STRICT resultado
      FROM pt_periodos p
     WHERE p.idGrupoBatimento = pIdGrupoBatimento
       AND pDataPonto BETWEEN p.dataInicio AND p.dataFim;
    RETURN resultado;
EXCEPTION WHEN OTHERS THEN
    RETURN -1;
END
$$;

CREATE OR REPLACE FUNCTION pck_kv9_ponto.getAcaoJustificativa(pId numeric) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
    resultado text;
BEGIN
    SELECT j.acaoJustificativa INTO resultado FROM pt_tabela_justificativas j WHERE j.id = pId;
    RETURN resultado;
EXCEPTION WHEN OTHERS THEN
    RETURN NULL;
END
$$;

CREATE OR REPLACE FUNCTION pck_kv9_ponto.getNomeAcaoJustificativa(codigo text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
    RETURN CASE trim(codigo)
        WHEN 'A' THEN 'Abono'
        WHEN 'AF' THEN 'Abono compensação(flexível)'
        WHEN 'CBH' THEN 'Crédito (Banco de horas)'
        WHEN 'DBH' THEN 'Débito (Banco de horas)'
        WHEN 'D' THEN 'Desconto'
        WHEN 'NHE' THEN 'Não pagar hora extra'
        WHEN 'PHE' THEN 'Pagar hora extra'
        WHEN 'N' THEN 'Nenhuma'
    END;
END
$$;

-- Enters (pIdLancJust null or not above 0) or changes a justification on a mirror day, and marks the person's period
-- for analysis. Answers the rows written, 0 for a day that does not exist, -1 on an error, with its own work undone.
CREATE OR REPLACE FUNCTION pck_kv9_ponto.lancarJustificativa(pIdEspelho numeric, pIdGestor numeric,
                                                             pIdJustificativa numeric, pQtdHoras text,
                                                             pQtdHorasCoeficiente text, pObservacao text,
                                                             pIdLancJust numeric) RETURNS numeric
LANGUAGE plpgsql AS $$
DECLARE
    dia record;
    horas timestamp(0);
    horasCoeficiente timestamp(0);
    resultado integer := 0;
BEGIN
    SELECT e.idPessoa, e.dataPonto INTO dia FROM pt_espelhoponto e WHERE e.id = pIdEspelho;
    IF NOT FOUND THEN
        RETURN 0;
    END IF;
    IF coalesce(trim(pck_kv9_ponto.getAcaoJustificativa(pIdJustificativa)), '') <> ''
       AND coalesce(trim(pQtdHorasCoeficiente), '') <> '' THEN
        horasCoeficiente := pck_kv9_ponto.getHoras(pQtdHorasCoeficiente);
    END IF;
    horas := pck_kv9_ponto.getHoras(pQtdHoras);
    IF pIdLancJust IS NULL OR pIdLancJust <= 0 THEN
        INSERT INTO pt_justificativas (idPessoaOrigem, idPessoa, idJustificativa, dataEspelhoPonto, dataCadastro,
                                       qtdHorasAbonoFalta, observacao, qtdHorasAbonoFaltaCoeficiente)
        VALUES (pIdGestor, dia.idPessoa, pIdJustificativa, dia.dataPonto, localtimestamp(0), horas, pObservacao,
                horasCoeficiente);
    ELSE
        UPDATE pt_justificativas
           SET idPessoaOrigem = pIdGestor, idJustificativa = pIdJustificativa, observacao = pObservacao,
               qtdHorasAbonoFalta = horas, qtdHorasAbonoFaltaCoeficiente = horasCoeficiente
         WHERE id = pIdLancJust;
    END IF;
    GET DIAGNOSTICS resultado = ROW_COUNT;
    IF resultado > 0 THEN
        PERFORM pck_kv9_ponto.criticarProcPte(dia.idPessoa, dia.dataPonto);
    END IF;
    RETURN resultado;
EXCEPTION WHEN OTHERS THEN
    RETURN -1;
END
$$;

-- Removes a justification of a mirror day; the person's period is marked for analysis whatever the removal does.
-- Answers the rows removed, 0 for a day that does not exist, -1 on an error.
CREATE OR REPLACE FUNCTION pck_kv9_ponto.removerJustificativa(pIdEspelho numeric, pIdJustificativa numeric)
RETURNS numeric
LANGUAGE plpgsql AS $$
DECLARE
    dia record;
    resultado integer := 0;
BEGIN
    SELECT e.idPessoa, e.dataPonto INTO dia FROM pt_espelhoponto e WHERE e.id = pIdEspelho;
    IF NOT FOUND THEN
        RETURN 0;
    END IF;
    PERFORM pck_kv9_ponto.criticarProcPte(dia.idPessoa, dia.dataPonto);
    BEGIN
        DELETE FROM pt_justificativas WHERE id = pIdJustificativa;
        GET DIAGNOSTICS resultado = ROW_COUNT;
    EXCEPTION WHEN OTHERS THEN
        RETURN -1;
    END;
    RETURN resultado;
EXCEPTION WHEN OTHERS THEN
    RETURN -1;
END
$$;

-- A duration timestamp as hours and minutes: 31/12/1899 01:30 gives 25:30.
CREATE OR REPLACE FUNCTION pck_kv9_ponto.fmtDateTime(valor timestamp) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    horas bigint;
BEGIN
    IF valor IS NULL THEN
        RETURN NULL;
    END IF;
    horas := 24 * (valor::date - date '1899-12-30') + extract(hour FROM valor)::bigint;
    RETURN trim(CASE WHEN horas BETWEEN 0 AND 9 THEN '0' ELSE '' END || horas::text || ':'
                || lpad(extract(minute FROM valor)::integer::text, 2, '0'));
END
$$;

-- Marks the person's time-clock period of the date for analysis, unless it already is. Answers the rows marked, -1
-- on an error, with its own work undone.
CREATE OR REPLACE FUNCTION pck_kv9_ponto.criticarProcPte(pIdPessoa numeric, pDataPonto timestamp(0)) RETURNS numeric
LANGUAGE plpgsql AS $$
DECLARE
    resultado integer;
BEGIN
    UPDATE pt_periodos_pessoas
       SET processadoParcial = localtimestamp(0), processadoCritica = '1'
     WHERE idPessoa = pIdPessoa
       AND idPeriodo = pck_kv9_ponto.getIdPeriodo(pck_kv9_ponto.getIdGrupoBatimento(pIdPessoa, pDataPonto), pDataPonto)
       AND processadoCritica <> '1';
    GET DIAGNOSTICS resultado = ROW_COUNT;
    RETURN resultado;
EXCEPTION WHEN OTHERS THEN
    RETURN -1;
END
$$;

-- A duration text (hours:minutes, hours without limit) as a duration timestamp: 25:30 gives 31/12/1899 01:30. A
-- text that is no duration gives no value.
CREATE OR REPLACE FUNCTION pck_kv9_ponto.getHoras(pHoras text) RETURNS timestamp(0)
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    texto text := trim(pHoras);
    posicao integer := strpos(texto, ':');
    textoHoras text;
    textoMinutos text;
    horas bigint;
    minutos integer;
BEGIN
    IF posicao = 0 THEN
        RETURN NULL;
    END IF;
    textoHoras := trim(substr(texto, 1, posicao - 1));
    textoMinutos := trim(substr(texto, posicao + 1, 2));
    IF textoHoras !~ '^[0-9]+$' OR textoMinutos !~ '^[0-9]+$' THEN
        RETURN NULL;
    END IF;
    horas := textoHoras::bigint;
    minutos := textoMinutos::integer;
    IF minutos >= 60 THEN
        RETURN NULL;
    END IF;
    RETURN timestamp '1899-12-30' + make_interval(days => (horas / 24)::integer, hours => (horas % 24)::integer,
                                                  mins => minutos);
EXCEPTION WHEN OTHERS THEN
    RETURN NULL;
END
$$;
