// Floods of sessions against the real server, alone and as two processes behind the repository's nginx, while a person
// reads the entry page for a minute and then logs in: first visits from 70 addresses at full speed; 40 addresses (80
// through nginx) that open 256 sessions each and use each once; and an office of 1,000 people behind one address who
// all log in within a minute. The servers' clocks stand still unless the test moves them (QX_TESTE_RELOGIO_PARADO of the
// test build): "a minute" is what the test says it is, however long the machine takes over it.
import { after, before } from 'node:test';
import assert from 'node:assert/strict';
import { appendFileSync, copyFileSync } from 'node:fs';
import { criarEmpresaDemo, iniciarServidor, loginDoPerfil, loginsImpressos, sqlDaEmpresa } from '../browser/support/servidor.mjs';
import { NGINX_INSTALADO, iniciarNginx } from './support/nginx.mjs';
import { navegador, pedir } from './support/rede.mjs';
import { rodarEmOrdemSorteada, test } from './support/ordem.mjs';

const AMBIENTE = { QX_TESTE_PAGINA_INICIAL: 'TWebIndex', QX_TESTE_RELOGIO_PARADO: '1' };
// The address the test moves the servers' clocks from.
const RELOGIO = '127.0.0.9';
const ESCRITORIO = 1000;

let empresa;
let colaborador;
let escritorio;

// A CPF with its check digits, from nine digits.
function cpf(n) {
    const d = String(n).padStart(9, '0').split('').map(Number);
    const digito = (ds) => {
        const soma = ds.reduce((a, x, i) => a + x * (ds.length + 1 - i), 0);
        const r = (soma * 10) % 11;
        return r === 10 ? 0 : r;
    };
    d.push(digito(d));
    d.push(digito(d));
    return d.join('');
}

before(() => {
    empresa = criarEmpresaDemo();
    colaborador = loginDoPerfil(loginsImpressos(empresa), 'Colaborador (equipe Produção)');
    // The office: 1,000 employees like the printed one (the row his login finds), each with a CPF and a code of his own
    // and the same password.
    const cpfs = Array.from({ length: ESCRITORIO }, (_, i) => cpf(700000000 + i));
    sqlDaEmpresa(empresa, `do $$ declare colunas text; begin
        select string_agg(quote_ident(column_name), ', ') into colunas from information_schema.columns
         where table_schema = current_schema() and table_name = 'pessoas' and column_name not in ('id', 'cpf', 'codigo');
        execute format('insert into pessoas (%s, cpf, codigo) select %s, c.cpf, to_char(900000 + c.n, ''FM000000'') ' ||
                       'from pessoas p, unnest(%L::text[]) with ordinality c(cpf, n) where p.id = (select id ' ||
                       'from pessoas where cpf = %L order by inativo, portal_nivelacesso desc, id desc limit 1)',
                       colunas, colunas, '{${cpfs.join(',')}}', '${colaborador.login}');
        end $$`);
    assert.equal(sqlDaEmpresa(empresa, `select count(*) from pessoas where cpf = any('{${cpfs.join(',')}}')`), String(ESCRITORIO));
    escritorio = cpfs.map((login) => ({ login, senha: colaborador.senha }));
    // Behind nginx the client's address comes from X-Forwarded-For.
    appendFileSync(empresa.config, '\n[web]\nproxies = 127.0.0.1\n');
});

after(() => {
    empresa?.apagar();
});

// The portal on the company: one process, or two behind nginx. `avancar` moves every process's clock.
async function abrirPortal(viaNginx) {
    const processos = await Promise.all((viaNginx ? [1, 2] : [1]).map(() => iniciarServidor(AMBIENTE, empresa.config)));
    let nginx = null;
    try {
        if (viaNginx) nginx = await iniciarNginx(processos.map((p) => p.porta), { conexoes: 4096 });
    } catch (e) {
        await Promise.all(processos.map((p) => p.parar()));
        throw e;
    }
    const relogios = processos.map((p) => navegador(p.url, RELOGIO));
    return {
        url: nginx ? nginx.url : processos[0].url,
        avancar: (ms) => Promise.all(relogios.map(async (relogio) => {
            const resposta = await relogio.pedir(null, `/teste/relogio?avancar=${ms}`);
            assert.equal(resposta.body.toString(), 'movido');
        })),
        async parar() {
            if (process.env.QX_LOG) for (const p of processos) console.log(p.log());
            await nginx?.parar();
            await Promise.all(processos.map((p) => p.parar()));
        },
    };
}

// What a page says went wrong: its error, or its message, or its title.
const o_que_diz = (html) =>
    /id="qx-erro">([^<]*)</.exec(html)?.[1] ?? /qx\.mensagem\(("(?:[^"\\]|\\.)*")/.exec(html)?.[1] ??
    /<title>([^<]*)</.exec(html)?.[1] ?? html.slice(0, 200);

// A person from an address opens the entry page. What is answered, once called, clicks "Portal do colaborador" on that
// page and logs in with the login given: on the session the entry page opened, up to the employee's home.
async function naEntrada(url, origem) {
    const pessoa = navegador(url, origem);
    const pagina = await pessoa.pedir();
    assert.equal(pagina.status, 200, `a página de entrada respondeu ${pagina.status}: ${o_que_diz(pessoa.html)}`);
    assert.ok(pessoa.html.includes('LNKPORTALCOLABORADOR'), 'a página de entrada não abriu');
    const sessao = pessoa.cookie;
    return async ({ login, senha }) => {
        await pessoa.pedir({ qx_control: 'LNKPORTALCOLABORADOR' });
        assert.doesNotMatch(pessoa.html, /Sua sessão expirou/, 'a sessão da página de entrada foi tomada');
        assert.equal(pessoa.cookie, sessao, 'a página de entrada perdeu a sessão');
        assert.ok(pessoa.html.includes('TXTSENHACOLABORADOR'), 'a página de login não abriu: ' + o_que_diz(pessoa.html));
        await pessoa.pedir({ qx_control: 'LNKLOGIN', TXTUSUARIOCOLABORADOR: login, TXTSENHACOLABORADOR: senha });
        assert.ok(pessoa.html.includes('LNKMENUHOMECOLABORADOR'), 'não chegou à home: ' + o_que_diz(pessoa.html));
    };
}

// `quantos` loopback addresses of their own, from 127.N.0.1.
const enderecos = (n, quantos) => Array.from({ length: quantos }, (_, i) => `127.${n}.${Math.floor(i / 250)}.${1 + (i % 250)}`);

// First visits from the addresses, each on four connections at a time, `vezes` from each; with `usar`, each session
// opened is asked for once more with its cookies, as by a browser that came back. Answers the sessions opened.
async function inundar(url, origens, vezes, usar = false) {
    let abertas = 0;
    await Promise.all(origens.flatMap((origem) => {
        let feitas = 0;
        return Array.from({ length: 4 }, async () => {
            while (feitas < vezes) {
                feitas++;
                try {
                    const resposta = await pedir(url + '/', { origem });
                    const cookies = [resposta.headers['set-cookie'] ?? []].flat().map((linha) => linha.split(';')[0]);
                    if (resposta.status !== 200 || !cookies.some((c) => c.startsWith('QXSID='))) continue;
                    abertas++;
                    if (usar) await pedir(url + '/', { origem, headers: { cookie: cookies.join('; ') } });
                } catch {
                    // A connection the server or the proxy dropped under the flood is the attacker's loss.
                }
            }
        });
    }));
    return abertas;
}

const variantes = [
    { nome: 'direto', viaNginx: false },
    { nome: 'pelo nginx com dois processos', viaNginx: true },
];

for (const { nome, viaNginx } of variantes) {
    const pular = viaNginx && !NGINX_INSTALADO && 'nginx não instalado (scripts/setup)';

    test(`${nome}: 70 endereços abrem primeiras visitas sem parar; quem lê a página de entrada por um minuto entra`,
        { timeout: 900000, skip: pular }, async () => {
            const portal = await abrirPortal(viaNginx);
            try {
                const entrar = await naEntrada(portal.url, '127.0.0.2');
                // Each round more first visits than the room of sessions nobody logged in to holds (2,000 a process).
                for (let rodada = 0; rodada < 2; rodada++) {
                    const abertas = await inundar(portal.url, enderecos(3, 70), 100);
                    assert.ok(abertas > 2 * 2000, `a inundação abriu só ${abertas} sessões`);
                    await portal.avancar(30000);
                }
                await entrar(colaborador);
            } finally {
                await portal.parar();
            }
        });

    test(`${nome}: endereços abrem 256 sessões cada e usam cada uma; quem lê a entrada e quem chega depois entram`,
        { timeout: 900000, skip: pular }, async () => {
            const portal = await abrirPortal(viaNginx);
            try {
                const entrar = await naEntrada(portal.url, '127.0.0.2');
                // Together more than all the sessions a process keeps (10,000).
                const abertas = await inundar(portal.url, enderecos(4, viaNginx ? 80 : 40), 256, true);
                assert.ok(abertas > (viaNginx ? 20000 : 10000) * 0.95, `o ataque abriu só ${abertas} sessões`);
                await portal.avancar(60000);
                await entrar(colaborador);
                const chegou = await naEntrada(portal.url, '127.0.0.3');
                await chegou(escritorio[0]);
            } finally {
                await portal.parar();
            }
        });

    test(`${nome}: 1.000 pessoas atrás de um endereço entram em um minuto, e quem lê a entrada também`,
        { timeout: 900000, skip: pular }, async () => {
            const portal = await abrirPortal(viaNginx);
            try {
                const entrar = await naEntrada(portal.url, '127.0.0.2');
                // A minute on the servers' clocks: a second every 17 people. Eight of them at a time, each request on a
                // connection of its own, stay within the connections one address may hold open.
                const falhas = [];
                let proximo = 0;
                await Promise.all(Array.from({ length: 8 }, async () => {
                    while (proximo < escritorio.length) {
                        const i = proximo++;
                        if (i % 17 === 0) await portal.avancar(1000);
                        try {
                            await (await naEntrada(portal.url, '127.0.0.5'))(escritorio[i]);
                        } catch (e) {
                            falhas.push(`${i}: ${e.message.slice(0, 200)}`);
                        }
                    }
                }));
                assert.deepEqual(falhas.slice(0, 5), [], `${falhas.length} de ${escritorio.length} não entraram`);
                await entrar(colaborador);
            } finally {
                await portal.parar();
            }
        });
}

test('as chaves de [web] limitam as sessões, e um valor que não é número é dito e ignorado', async () => {
    // The [web] section is the file's last.
    const config = empresa.config.replace(/\.ini$/, '-limites.ini');
    copyFileSync(empresa.config, config);
    appendFileSync(config, 'sessoesNovasDeUmaVez = 3\nsessoesPorLogin = muitas\n');
    const servidor = await iniciarServidor(AMBIENTE, config);
    try {
        const estados = [];
        for (let i = 0; i < 4; i++) estados.push((await pedir(servidor.url + '/', { origem: '127.0.0.6' })).status);
        assert.deepEqual(estados, [200, 200, 200, 503]);
        assert.match(servidor.log(), /a chave sessoesPorLogin da seção \[web\] deve ser um número inteiro maior que zero; usando 256/);
    } finally {
        await servidor.parar();
    }
});

rodarEmOrdemSorteada();
