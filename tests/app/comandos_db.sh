#!/usr/bin/env bash
# The schema and demo commands against the test cluster (the PG* variables of scripts/pg): what they refuse leaves
# the database as it was, and the demo's passwords are kept before the load counts.   Usage: comandos_db.sh QUORINAX
set -uo pipefail
qx=$1
tmp=$(mktemp -d)
s1="t_cmd_$$_a" s2="t_cmd_$$_b" ausente="t_cmd_$$_nao_existe"
sql() { psql -qAt -v ON_ERROR_STOP=1 -c "$1"; }
limpar() {
    sql "drop schema if exists $s1 cascade; drop schema if exists $s2 cascade" >/dev/null 2>&1
    for s in "$s1" "$s2"; do sql "drop owned by qx_$s; drop role qx_$s" >/dev/null 2>&1; done
    rm -rf "$tmp"
}
trap limpar EXIT
falhas=0
falha() { echo "FALHOU: $*" >&2; falhas=$((falhas + 1)); }
contem() { grep -qF -- "$2" "$1" || falha "$3: esperado \"$2\" em $(cat "$1")"; }

# --- an upgrade of a schema that does not exist is refused and creates nothing
"$qx" db upgrade --schema "$ausente" >"$tmp/out" 2>"$tmp/err" && falha "db upgrade de schema inexistente terminou com 0"
contem "$tmp/err" "O schema $ausente não existe; use db init" "db upgrade diz que o schema não existe"
[ "$(sql "select count(*) from pg_namespace where nspname = '$ausente'")" = 0 ] || falha "db upgrade criou o schema"

# --- a demo whose logins cannot be written loads nothing
"$qx" db init --schema "$s1" >/dev/null 2>"$tmp/err" || falha "db init $s1: $(cat "$tmp/err")"
touch "$tmp/arquivo" # a file where the config folder should be: unwritable even for root
"$qx" db demo --schema "$s1" --config "$tmp/arquivo/WebConfig.ini" >"$tmp/out" 2>"$tmp/err" &&
    falha "db demo sem onde gravar os logins terminou com 0"
contem "$tmp/err" "Não foi possível gravar $tmp/arquivo/demo-logins-$s1.txt" "db demo diz onde não gravou"
contem "$tmp/err" "Nada foi carregado" "db demo diz que nada foi carregado"
[ "$(sql "select count(*) from $s1.pessoas")" = 0 ] || falha "db demo carregou pessoas sem gravar os logins"

# --- the time clock alone is calculated only for a company that is loaded
"$qx" db demo --ponto --schema "$s1" >"$tmp/out" 2>"$tmp/err" && falha "db demo --ponto sem pessoas terminou com 0"
contem "$tmp/err" "A empresa de demonstração não está carregada no schema $s1" "db demo --ponto diz que falta a carga"

# --- two schemas loaded with one config folder keep one logins file each
cfg="$tmp/cfg/WebConfig.ini"
"$qx" db demo --schema "$s1" --config "$cfg" >"$tmp/out1" 2>"$tmp/err" || falha "db demo $s1: $(cat "$tmp/err")"
logins1="$tmp/cfg/demo-logins-$s1.txt"
[ "$(stat -c %a "$logins1" 2>/dev/null)" = 600 ] || falha "os logins de $s1 não estão só para o dono"
cp "$logins1" "$tmp/logins1.antes"
# the demo's time clock is calculated by the command itself, with its progress shown
contem "$tmp/out1" "Ponto calculado em" "db demo calcula o ponto"
grep -qE "Calculando o ponto de [0-9/]+: ([0-9]+) de \1 pessoas" "$tmp/out1" || falha "db demo não mostra o progresso"
[ "$(sql "select count(*) > 0 from $s1.pt_espelhoponto")" = t ] || falha "db demo deixou o espelho vazio"
"$qx" db init --schema "$s2" >/dev/null 2>"$tmp/err" || falha "db init $s2: $(cat "$tmp/err")"
"$qx" db demo --schema "$s2" --config "$cfg" >/dev/null 2>"$tmp/err" || falha "db demo $s2: $(cat "$tmp/err")"
cmp -s "$logins1" "$tmp/logins1.antes" || falha "a carga de $s2 alterou os logins de $s1"
contem "$tmp/cfg/demo-logins-$s2.txt" "schema $s2" "os logins de $s2 ficam no arquivo dele"
contem "$logins1" "(schema $s1," "o arquivo de $s1 é do schema $s1"

# --- configurations of both schemas at once: the role and the grants on what every schema shares wait for each other
pids=()
for i in 1 2 3 4; do
    for s in "$s1" "$s2"; do
        "$qx" db config --config "$tmp/c_${s}_$i/WebConfig.ini" --schema "$s" --nova-senha >/dev/null \
            2>"$tmp/err_${s}_$i" &
        pids+=($!)
    done
done
for pid in "${pids[@]}"; do wait "$pid" || falha "db config ao mesmo tempo que outros: $(cat "$tmp"/err_*)"; done

# --- db config by a superuser: the installation's role keeps its password unless a new one is asked for, so a second
# run leaves the first file working; the file keeps what it does not own. Over TCP, as a member of qx_com_senha, the
# role's logins need the password.
sql "grant qx_com_senha to qx_$s1" >/dev/null
config_tcp() { PGHOST=$QX_PG_TCP_HOST "$qx" db config --schema "$s1" "$@"; }
c1="$tmp/papel/um/WebConfig.ini" c2="$tmp/papel/dois/WebConfig.ini"
mkdir -p "$(dirname "$c1")"
printf '[antigo]\nservidor=velho\nporta=1\ndebug=PC\n\n[web]\nurlBase=https://rh.example/\n' >"$c1"
config_tcp --config "$c1" --nova-senha >"$tmp/out" 2>"$tmp/err" || falha "db config --nova-senha: $(cat "$tmp/err")"
contem "$tmp/out" "A senha do usuário qx_$s1 foi trocada" "db config diz que trocou a senha"
for linha in "[$PGDATABASE]" "servidor=$QX_PG_TCP_HOST" "porta=$PGPORT" "usuario=qx_$s1" "debug=PC" "[web]" \
    "urlBase=https://rh.example/"; do
    contem "$c1" "$linha" "db config grava a conexão e mantém o resto"
done
[ "$(stat -c %a "$c1")" = 600 ] || falha "o arquivo de conexão não é só do dono: $(stat -c %a "$c1")"
config_tcp --config "$c1" >"$tmp/out" 2>"$tmp/err" || falha "db config de novo: $(cat "$tmp/err")"
contem "$tmp/out" "O usuário qx_$s1 já existia e continua com a mesma senha." "db config mantém a senha"
config_tcp --config "$c2" >"$tmp/out" 2>"$tmp/err" && falha "db config num arquivo sem a senha terminou com 0"
contem "$tmp/err" "O usuário qx_$s1 já existe, e $c2 não tem a senha dele; para gerar uma nova, use --nova-senha" \
    "db config diz como ter uma senha nova"
[ -e "$c2" ] && falha "db config recusado gravou $c2"
# The check before keeping a password logs in with it: the first file still opens the role.
config_tcp --config "$c1" >/dev/null 2>"$tmp/err" || falha "o primeiro arquivo deixou de conectar: $(cat "$tmp/err")"

# --- an upgrade with the portal's own file, whose role only reads and writes rows, says that it needs the owner
"$qx" db upgrade --config "$c1" >"$tmp/out" 2>"$tmp/err" && falha "db upgrade com o arquivo do portal terminou com 0"
contem "$tmp/err" "O usuário qx_$s1 não pode atualizar o schema $s1: uma atualização altera tabelas, e só o dono do \
schema (postgres) pode fazê-la." "db upgrade diz que precisa do dono do schema"
grep -qi "permission denied" "$tmp/err" && falha "db upgrade mostrou o erro do PostgreSQL: $(cat "$tmp/err")"

# --- a calculation that did not end is made by db demo --ponto; interrupted, it leaves no private folder behind
sql "delete from $s1.pt_espelhoponto" >/dev/null
mkdir -p "$tmp/privado"
TMPDIR="$tmp/privado" "$qx" db demo --ponto --schema "$s1" >"$tmp/ponto" 2>"$tmp/err" &
calculo=$!
while kill -0 "$calculo" 2>/dev/null && ! grep -q "Calculando o ponto" "$tmp/ponto"; do sleep 0.05; done
kill -INT "$calculo" 2>/dev/null
wait "$calculo"
rc=$?
if [ "$rc" = 130 ]; then
    contem "$tmp/err" "Interrompido: a empresa de demonstração foi carregada, mas o ponto não foi calculado." \
        "db demo --ponto interrompido diz o que ficou"
elif [ "$rc" != 0 ]; then
    falha "db demo --ponto interrompido terminou com $rc: $(cat "$tmp/err")"
fi
[ -z "$(ls -A "$tmp/privado")" ] || falha "db demo --ponto deixou a pasta privada: $(ls -A "$tmp/privado")"
"$qx" db demo --ponto --schema "$s1" >"$tmp/ponto" 2>"$tmp/err" || falha "db demo --ponto: $(cat "$tmp/err")"
contem "$tmp/ponto" "Ponto calculado em" "db demo --ponto calcula o ponto"
[ "$(sql "select count(*) > 0 from $s1.pt_espelhoponto")" = t ] || falha "db demo --ponto deixou o espelho vazio"

# --- report: the demo administrator lists the repository; a wrong password and an employee are refused alike
senha=$(sed -n 's/^Administrador de relatórios .* admin  *\([^ ]*\)$/\1/p' "$logins1" | head -1)
[ -n "$senha" ] || falha "o administrador do repositório não está nos logins de $s1"
echo "$senha" | "$qx" report listar --schema "$s1" --usuario admin >"$tmp/out" 2>"$tmp/err" ||
    falha "report listar com o administrador terminou com $?: $(cat "$tmp/err")"
contem "$tmp/out" "id	pasta	nome" "report listar mostra o cabeçalho"
recusa="Usuário/senha não foram encontrados ou sem acesso ao repositório de relatórios"
echo "x$senha" | "$qx" report listar --schema "$s1" --usuario admin >"$tmp/out" 2>"$tmp/err" &&
    falha "report listar com a senha errada terminou com 0"
contem "$tmp/err" "$recusa" "a senha errada é recusada"
colaborador=$(sed -n 's/^Colaborador (equipe Produção) .* \([0-9]\{11\}\)  *\([^ ]*\)$/\1 \2/p' "$logins1" | head -1)
echo "${colaborador#* }" | "$qx" report listar --schema "$s1" --usuario "${colaborador% *}" >"$tmp/out" 2>"$tmp/err" &&
    falha "report listar com um colaborador terminou com 0"
contem "$tmp/err" "$recusa" "o colaborador é recusado com o mesmo texto"
grep -qF "$senha" "$tmp/err" "$tmp/out" && falha "a senha apareceu na saída"

[ "$falhas" = 0 ] && echo "ok" || exit 1
