// A newcomer's registration attacked over plain HTTP on the demo company, with what no browser sends: an e-mail longer
// than its 60-character field, posted past the field's maxlength. It is refused with the field's message and nothing
// of it is stored (once it was stored cut to 60 characters); an e-mail of exactly 60 characters is stored as typed.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import {
    cpfNovoImpresso, criarEmpresaDemo, iniciarServidor, pedirHttp, sqlDaEmpresa,
} from '../browser/support/servidor.mjs';

let empresa;
let servidor;

before(async () => {
    empresa = criarEmpresaDemo();
    servidor = await iniciarServidor({ QX_TESTE_PAGINA_INICIAL: 'TWebPortalCandidato' }, empresa.config);
});

after(async () => {
    if (process.env.QX_LOG) console.log(servidor?.log());
    await servidor?.parar();
    empresa?.apagar();
});

const tokenDe = (html) => /name="qx_csrf" value="([0-9a-f]+)"/.exec(html)?.[1] ?? null;

// A browser session over plain HTTP: it keeps the session cookie the portal gives (and renews) and the form token of
// the page it was last answered, and follows redirects.
function sessao() {
    const s = { cookie: null, token: null, html: '' };
    s.pedir = async (campos = null, caminho = '/') => {
        let corpo;
        if (campos) corpo = new URLSearchParams({ qx_csrf: s.token, qx_event: 'click', ...campos });
        for (let saltos = 0; ; saltos++) {
            const resposta = await pedirHttp(servidor.url + caminho, {
                method: corpo ? 'POST' : 'GET',
                headers: s.cookie ? { cookie: 'QXSID=' + s.cookie } : {},
                body: corpo,
            });
            for (const linha of resposta.headers.getSetCookie()) {
                const m = /^QXSID=([^;]*)/.exec(linha);
                if (m) s.cookie = m[1];
            }
            s.html = await resposta.text();
            s.token = tokenDe(s.html) ?? s.token;
            const destino = resposta.headers.get('location');
            if (![301, 302, 303].includes(resposta.status) || !destino || saltos > 3) return resposta;
            caminho = new URL(destino, servidor.url).pathname;
            corpo = undefined;
        }
    };
    return s;
}

const valorDaOpcao = (html, select, texto) =>
    new RegExp(`<select[^>]*name="${select}"[\\s\\S]*?<option value="([^"]*)"[^>]*>${texto}</option>`).exec(html)?.[1];

test('cadastro novo: um e-mail além dos 60 caracteres é recusado, não gravado cortado; o de 60 é gravado como digitado',
    { timeout: 120000 }, async () => {
        const cpf = cpfNovoImpresso(empresa);
        const sql = (comando) => sqlDaEmpresa(empresa, comando);
        assert.equal(sql(`select count(*) from candidatos where cpf = '${cpf}'`), '0');

        const s = sessao();
        await s.pedir();
        await s.pedir({ qx_control: 'RDBNAOCADASTRADO', cadastros: 'RDBNAOCADASTRADO' });
        await s.pedir({ qx_control: 'LNKLOGIN', cadastros: 'RDBNAOCADASTRADO', TXTUSUARIOCANDIDATO: cpf });
        if (!s.html.includes('id="TXTEMAILPESSOA"')) await s.pedir();
        assert.match(s.html, /id="TXTEMAILPESSOA"[^>]*maxlength="60"/i);
        const sexo = valorDaOpcao(s.html, 'CMBSEXO', 'Masculino');
        assert.ok(sexo, 'o passo não oferece o sexo');

        const dados = (email) => ({
            qx_control: 'LNKCONTINUAR',
            TXTNOME: 'Renato Novo Candidato',
            CMBSEXO: sexo,
            TXTEMAILPESSOA: email,
            TXTDATANASCIMENTO: '14/03/1996',
            TXTDDDCEL: '19',
            TXTCELULAR: '99876-5432',
            TXTSENHA: 'Renato2026',
            TXTCONFIRMARSENHA: 'Renato2026',
        });
        const sessenta = 'renato.' + 'n'.repeat(39) + '@email.example';
        assert.equal(sessenta.length, 60);
        for (const longo of [sessenta.replace('@', 'o@'), sessenta.replace('@', 'o'.repeat(200) + '@')]) {
            await s.pedir(dados(longo));
            assert.ok(s.html.includes('O texto informado excede o limite de 60 caracteres'), s.html.slice(0, 3000));
            assert.ok(s.html.includes('id="TXTEMAILPESSOA"'), 'o passo de dados pessoais não ficou na tela');
            assert.equal(sql(`select count(*) from candidatos where cpf = '${cpf}'`), '0', longo);
        }

        await s.pedir(dados(sessenta));
        assert.ok(s.html.includes('id="TXTLOGRADOURO"'), 'o passo de endereço não abriu: ' + s.html.slice(0, 3000));
        assert.equal(sql(`select emailPessoal from candidatos where cpf = '${cpf}'`), sessenta);
    });
