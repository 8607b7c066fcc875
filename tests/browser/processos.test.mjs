// Two portal processes on one database behave as one portal: the failed-login counts are the database's (spread
// over both processes and kept over a restart of both), a queued mail goes out once while both processes' senders
// run, and the collective time-clock run held on one process is refused on the other. Then the same two processes
// behind nginx with the repository's configuration: a hung process's new browsers are answered by the other within
// seconds; a browser logs in through the proxy and keeps its session over many requests, and when the process holding
// it is killed, the proxy sends the browser to the other one, where it logs in again and stays once the killed one is
// back. Last, "Manter conectado": a token taken on one process logs in on the other through the index page, once.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { appendFileSync } from 'node:fs';
import { criarEmpresaDemo, iniciarServidor, loginDoPerfil, loginsImpressos, sqlDaEmpresa } from './support/servidor.mjs';
import { iniciarSmtp } from './support/smtp.mjs';
import { NavegadorHttp, alerta, naHome } from './support/navegador.mjs';
import { cru, esperar, pedir } from '../security/support/rede.mjs';
import { NGINX_INSTALADO, iniciarNginx, portaLivre } from '../security/support/nginx.mjs';

const MUITAS_TENTATIVAS = 'Muitas tentativas de login sem sucesso. Aguarde alguns minutos e tente novamente.';
const NAO_ENCONTRADO = 'Usuário/senha não foram encontrados';

let empresa;
let logins;
let smtp;
const sql = (comando) => sqlDaEmpresa(empresa, comando);

// The two processes, on the company's configuration, each on a free port.
async function iniciarDois() {
    const env = { QX_TESTE_PAGINA_INICIAL: 'TWebPortalColaborador' };
    return Promise.all([iniciarServidor(env, empresa.config), iniciarServidor(env, empresa.config)]);
}

before(async () => {
    empresa = criarEmpresaDemo();
    logins = loginsImpressos(empresa);
    smtp = await iniciarSmtp();
    // The company's production schema is this one: every process's sender sends every row of the queue.
    sql(`update configuracoes set SMTP_servidor = '127.0.0.1', SMTP_porta = ${smtp.porta}, ` +
        `SMTP_requerAutenticacao = '0', SchemaProducao = upper('${empresa.schema}')`);
    appendFileSync(empresa.config, '\n[web]\nproxies = 127.0.0.1\n');
});

after(async () => {
    await smtp?.parar();
    empresa?.apagar();
});

describe('dois processos num banco', () => {
    let servidores = [];
    before(async () => {
        servidores = await iniciarDois();
    });
    after(async () => {
        if (process.env.QX_LOG) for (const s of servidores) console.log(s.log());
        await Promise.all(servidores.map((s) => s.parar()));
    });

    test('six wrong passwords over both processes are refused from the sixth, also after both restart', async () => {
        const { login, senha } = loginDoPerfil(logins, 'Gestor (2 equipes)');
        const tentar = async (servidor, tentativa) => {
            const navegador = new NavegadorHttp(servidor.url);
            await navegador.abrir('/');
            return alerta((await navegador.entrarColaborador({ login, senha: tentativa })).texto);
        };
        for (let i = 0; i < 5; i++)
            assert.equal(await tentar(servidores[i % 2], 'errada' + i), NAO_ENCONTRADO, `tentativa ${i + 1}`);
        assert.equal(await tentar(servidores[1], 'errada5'), MUITAS_TENTATIVAS);
        assert.equal(await tentar(servidores[0], senha), MUITAS_TENTATIVAS, 'the right password, too');

        await Promise.all(servidores.map((s) => s.parar()));
        servidores = await iniciarDois();
        for (const servidor of servidores) assert.equal(await tentar(servidor, senha), MUITAS_TENTATIVAS);
        // Another login is not touched.
        const outro = loginDoPerfil(logins, 'Colaborador (equipe Produção)');
        const navegador = new NavegadorHttp(servidores[1].url);
        await navegador.abrir('/');
        assert.ok(naHome(await navegador.entrarColaborador(outro)));
    });

    test('a mail queued once is sent once while both processes send the queue', async () => {
        const destinatario = 'fila.unica@exemplo.com.br';
        const id = sql(
            `insert into email_lote (destinatario, assunto, texto, rotina) values ('${destinatario}', ` +
                `'Aviso da fila', 'Texto do aviso', 'teste') returning id`,
        ).split('\n')[0];
        await Promise.all(servidores.map((s) => pedir(s.url + '/teste/processos/enviar')));
        await smtp.aguardar((m) => m.rcptTo.some((r) => r.includes(destinatario)));
        // Both processes stop: a sender that had the row too would have sent it by then.
        await Promise.all(servidores.map((s) => s.parar()));
        assert.equal(smtp.mensagens.filter((m) => m.rcptTo.some((r) => r.includes(destinatario))).length, 1);
        assert.equal(sql(`select status from email_lote where id = ${id}`), 'E');
        servidores = await iniciarDois();
    });

    test('the collective time-clock run held on one process is refused on the other', async () => {
        const [a, b] = servidores.map((s) => new NavegadorHttp(s.url));
        await a.abrir('/');
        await b.abrir('/');
        const acao = async (navegador, caminho) => (await navegador.abrir('/teste/processos/' + caminho)).texto;
        assert.equal(await acao(a, 'travar?periodo=1'), 'travado');
        const recusa = await acao(b, 'travar?periodo=1');
        assert.notEqual(recusa, 'travado');
        assert.match(recusa, /processamento/i);
        assert.equal(await acao(a, 'soltar?periodo=1'), 'solto');
        assert.equal(await acao(b, 'travar?periodo=1'), 'travado');
        assert.equal(await acao(b, 'soltar?periodo=1'), 'solto');
    });
});

describe('dois processos atrás do nginx', { skip: !NGINX_INSTALADO && 'nginx não instalado (scripts/setup)' }, () => {
    let servidores = [];
    let nginx;
    before(async () => {
        servidores = await iniciarDois();
        nginx = await iniciarNginx(servidores.map((s) => Number(new URL(s.url).port)));
    });
    after(async () => {
        await nginx?.parar();
        await Promise.all(servidores.map((s) => s.parar()));
    });

    test("a hung process's new browsers are answered by the other within seconds", async () => {
        const [parado, outro] = servidores;
        parado.sinal('SIGSTOP');
        try {
            // The kernel still accepts the hung process's connections: only the proxy's read timeout ends the wait,
            // within the client's 15 s deadline.
            for (let i = 0; i < 4; i++) {
                const navegador = new NavegadorHttp(nginx.url);
                const pagina = await navegador.abrir('/');
                assert.ok(pagina.texto.includes('TXTSENHACOLABORADOR'), `browser ${i + 1}: the login page`);
                assert.equal((await navegador.abrir('/teste/processos/pid')).texto, String(outro.pid));
            }
        } finally {
            parado.sinal('SIGCONT');
        }
    });

    test('a browser logs in through the proxy and keeps its session; after its process is killed it logs in again once and stays', async () => {
        const colaborador = loginDoPerfil(logins, 'Colaborador (equipe Produção)');
        const navegador = new NavegadorHttp(nginx.url);
        await navegador.abrir('/');
        assert.ok(navegador.cookies.has('QXROTA'), 'the proxy routes the browser by a cookie of its own');
        assert.ok(naHome(await navegador.entrarColaborador(colaborador)));
        const pid = (await navegador.abrir('/teste/processos/pid')).texto;
        const rotaAntes = navegador.cookies.get('QXROTA');
        for (let i = 0; i < 60; i++) {
            assert.ok(naHome(await navegador.abrir('/')), `request ${i + 1}`);
            assert.equal((await navegador.abrir('/teste/processos/pid')).texto, pid);
        }

        // kill -9 of the process holding the session: the proxy sends the browser to the other, where it logs in again.
        const morto = servidores.find((s) => String(s.pid) === pid);
        assert.ok(morto, `pid ${pid} is one of the processes`);
        const vivo = servidores.find((s) => s !== morto);
        await morto.matar();
        const pagina = await navegador.abrir('/');
        assert.ok(!naHome(pagina));
        assert.ok(pagina.texto.includes('TXTSENHACOLABORADOR'), 'the login page');
        assert.ok(naHome(await navegador.entrarColaborador(colaborador)));
        assert.equal((await navegador.abrir('/teste/processos/pid')).texto, String(vivo.pid));
        assert.notEqual(navegador.cookies.get('QXROTA'), rotaAntes, 'the cookie follows the process that answered');

        // The killed process comes back on its port, and the proxy sends its route to it again...
        const devolvido = await iniciarServidor({ QX_TESTE_PAGINA_INICIAL: 'TWebPortalColaborador' }, empresa.config, [], morto.porta);
        servidores = [vivo, devolvido];
        for (;;) {
            const novo = new NavegadorHttp(nginx.url);
            novo.cookies.set('QXROTA', rotaAntes);
            if ((await novo.abrir('/teste/processos/pid')).texto === String(devolvido.pid)) break;
            await esperar(200);
        }
        // ...while the user stays logged in on the process that holds his session.
        for (let i = 0; i < 10; i++) {
            assert.ok(naHome(await navegador.abrir('/')), `request ${i + 1} after the return`);
            assert.equal((await navegador.abrir('/teste/processos/pid')).texto, String(vivo.pid));
        }
    });
});

describe('o nginx sem processos', { skip: !NGINX_INSTALADO && 'nginx não instalado (scripts/setup)' }, () => {
    test("what nginx answers itself is said in the portal's words, where the page script reads them", async () => {
        const nginx = await iniciarNginx([await portaLivre(), await portaLivre()]);
        try {
            const erro = (texto) => /id="qx-erro">([^<]*)</.exec(texto)?.[1];
            const navegador = new NavegadorHttp(nginx.url);
            for (const pagina of [await navegador.abrir('/'), await navegador.evento('LNKLOGIN')]) {
                assert.equal(pagina.status, 503);
                assert.equal(erro(pagina.texto), 'O portal está indisponível no momento. Tente acessá-lo mais tarde.');
            }
            assert.ok(!navegador.cookies.has('QXROTA'), 'no process answered: no route');
            const grande = await cru(Number(new URL(nginx.url).port),
                'POST / HTTP/1.1\r\nHost: a\r\nContent-Length: 18000000\r\n\r\n', '127.0.0.2');
            assert.match(grande, /^HTTP\/1.1 413/);
            assert.equal(erro(Buffer.from(grande, 'latin1').toString('utf8')),
                'O arquivo enviado excede o tamanho máximo permitido de 16 MB.');
        } finally {
            await nginx.parar();
        }
    });
});

describe('manter conectado em dois processos', () => {
    const COOKIE = 'Quorinax_userInfoColab';
    let servidores = [];
    before(async () => {
        const env = { QX_TESTE_PAGINA_INICIAL: 'TWebIndex' };
        servidores = await Promise.all([iniciarServidor(env, empresa.config), iniciarServidor(env, empresa.config)]);
    });
    after(async () => {
        await Promise.all(servidores.map((s) => s.parar()));
    });

    test('a token taken on one process logs in once on the other; a used or revoked token opens nothing', async () => {
        const [a, b] = servidores;
        const { login, senha } = loginDoPerfil(logins, 'Colaborador (equipe Produção)');
        let origem = 30;
        // A login on the process's login page, reached from the index page, with "Manter conectado" ticked: answers the
        // token the browser keeps.
        const entrarMantendo = async (servidor) => {
            const navegador = new NavegadorHttp(servidor.url, `127.0.0.${origem++}`);
            await navegador.abrir('/');
            assert.ok((await navegador.evento('LNKPORTALCOLABORADOR')).texto.includes('TXTSENHACOLABORADOR'));
            const home = await navegador.evento('LNKLOGIN', {
                TXTUSUARIOCOLABORADOR: login,
                TXTSENHACOLABORADOR: senha,
                CHKLEMBRARSENHA: 'on',
            });
            assert.ok(naHome(home), alerta(home.texto));
            const token = navegador.cookies.get(COOKIE);
            assert.match(token ?? '', /^[0-9a-f]{32}$/);
            return token;
        };
        // A new browser carrying only the token opens the index page of the process.
        const abrirCom = async (servidor, token) => {
            const navegador = new NavegadorHttp(servidor.url, `127.0.0.${origem++}`);
            navegador.cookies.set(COOKIE, token);
            const pagina = await navegador.abrir('/');
            return { pagina, token: navegador.cookies.get(COOKIE) };
        };
        // A token that logs nobody in leads to the login page, which then names nobody.
        const naEntrada = (pagina) =>
            !naHome(pagina) && pagina.texto.includes('TXTSENHACOLABORADOR') && !pagina.texto.includes(login);

        const tomado = await entrarMantendo(a);
        const noOutro = await abrirCom(b, tomado);
        assert.ok(naHome(noOutro.pagina), 'the token taken on A logs in on B');
        assert.match(noOutro.token, /^[0-9a-f]{32}$/);
        assert.notEqual(noOutro.token, tomado, 'the browser gets a new token for its next visit');
        for (const servidor of [a, b])
            assert.ok(naEntrada((await abrirCom(servidor, tomado)).pagina), 'a used token opens the login page only');

        // Another login with the box ticked revokes the person's earlier tokens, on every process.
        const novo = await entrarMantendo(a);
        assert.ok(naEntrada((await abrirCom(b, noOutro.token)).pagina), 'a revoked token opens nothing');
        assert.ok(naHome((await abrirCom(b, novo)).pagina));
    });
});
