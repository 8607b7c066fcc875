-- The time clock's database package. The portal's views and statements call it by the package's name, so it lives
-- in a schema of that name. Further routines of the package join it as the time clock needs them.
CREATE SCHEMA IF NOT EXISTS pck_kv9_ponto;

-- Centesimal hours (1.5 is an hour and a half) to whole minutes. The minutes of the fraction are rounded half to
-- even, and 60 of them carry into the hour: 1.5 gives 90, 1.999 gives 120, -0.25 gives -15.
CREATE OR REPLACE FUNCTION pck_kv9_ponto.centesimaltominute(valor numeric) RETURNS numeric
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

CREATE OR REPLACE FUNCTION pck_kv9_ponto.centesimaltominute(valor double precision) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT pck_kv9_ponto.centesimaltominute(valor::numeric) $$;
