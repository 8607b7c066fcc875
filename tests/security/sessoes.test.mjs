// What people's sessions meet from attackers, against the real server: a flood of first visits from 70 addresses while a
// candidate waits on his login page and a newcomer on the résumé's first step (the flood replaces its own sessions: each
// person keeps his, the login logs in and the newcomer's step is saved), and a local user who keeps typing
// wrong setup codes while the installer types the printed one (it is read at once).
import { after, before } from 'node:test';
import assert from 'node:assert/strict';
import {
    cpfNovoImpresso, criarEmpresaDemo, iniciarServidor, loginDoPerfil, loginsImpressos, sqlDaEmpresa,
} from '../browser/support/servidor.mjs';
import { rodarEmOrdemSorteada, test } from './support/ordem.mjs';
import { ATACANTE, navegador, pedir } from './support/rede.mjs';

// The server's room of sessions nobody has logged in to (TIWServerOptions), and the sessions each address of the flood
// opens.
const SESSOES_ANONIMAS = 2000;
const POR_ENDERECO_DA_INUNDACAO = 32;

let empresa;
let servidor;
let semConexao;

before(async () => {
    empresa = criarEmpresaDemo();
    servidor = await iniciarServidor({}, empresa.config);
    // Without its connection file: the setup page, and the code it printed.
    semConexao = await iniciarServidor({ QX_TESTE_PAGINA_INICIAL: 'TWebIndex' });
});

after(async () => {
    if (process.env.QX_LOG) console.log(servidor?.log(), semConexao?.log());
    await servidor?.parar();
    await semConexao?.parar();
    empresa?.apagar();
});

// First visits from 70 addresses, each on four connections at a time, none of them ever coming back, until each
// address got a session `porEndereco` times; answers how many sessions they got in all.
async function inundar(porEndereco) {
    const enderecos = Array.from({ length: 70 }, (_, i) => `127.3.0.${i + 1}`);
    const abertas = enderecos.map(() => 0);
    await Promise.all(enderecos.flatMap((origem, i) => Array.from({ length: 4 }, async () => {
        while (abertas[i] < porEndereco) {
            const resposta = await pedir(servidor.url + '/', { origem });
            if (resposta.status === 200 && resposta.headers['set-cookie']) abertas[i]++;
        }
    })));
    return abertas.reduce((a, b) => a + b, 0);
}

test('70 endereços abrem sessões sem parar: o candidato parado no login entra e o novo salva o primeiro passo',
    { timeout: 300000 }, async () => {
        const { login, senha } = loginDoPerfil(loginsImpressos(empresa), 'Candidato');
        const cpf = cpfNovoImpresso(empresa);
        const sql = (comando) => sqlDaEmpresa(empresa, comando);

        // The newcomer gets to the résumé's first step and types there.
        const novo = navegador(servidor.url, '127.0.0.3');
        await novo.pedir(null, '/cand/');
        await novo.pedir({ qx_control: 'RDBNAOCADASTRADO', cadastros: 'RDBNAOCADASTRADO' });
        await novo.pedir({ qx_control: 'LNKLOGIN', cadastros: 'RDBNAOCADASTRADO', TXTUSUARIOCANDIDATO: cpf });
        if (!novo.html.includes('id="TXTEMAILPESSOA"')) await novo.pedir();
        assert.ok(novo.html.includes('id="TXTEMAILPESSOA"'), 'o primeiro passo do currículo não abriu');
        const sexo = new RegExp('<select[^>]*name="CMBSEXO"[\\s\\S]*?<option value="([^"]*)"[^>]*>Masculino</option>')
            .exec(novo.html)?.[1];
        assert.ok(sexo, 'o passo não oferece o sexo');

        // The candidate opens his login page, and a first visit comes right after him, its address's only session.
        const candidato = navegador(servidor.url, '127.0.0.2');
        await candidato.pedir(null, '/cand/');
        assert.ok(candidato.html.includes('id="TXTSENHACANDIDATO"'), 'a página de login do candidato não abriu');
        const depois = navegador(servidor.url, '127.0.0.4');
        await depois.pedir();

        // Together more than the room holds, so sessions gave their places: the flood's own. The first visit is still
        // open (a post without its form's token is refused by an open session).
        assert.ok(70 * POR_ENDERECO_DA_INUNDACAO > SESSOES_ANONIMAS);
        const abertas = await inundar(POR_ENDERECO_DA_INUNDACAO);
        const sondagem = await pedir(servidor.url + '/', {
            method: 'POST', origem: '127.0.0.4', headers: { cookie: 'QXSID=' + depois.cookie },
        });
        assert.equal(sondagem.status, 403, `a inundação (${abertas} sessões) tirou a primeira visita do lugar`);

        await candidato.pedir({ qx_control: 'LNKLOGIN', TXTUSUARIOCANDIDATO: login, TXTSENHACANDIDATO: senha });
        if (!/Processos seletivos abertos/.test(candidato.html)) await candidato.pedir(null, '/cand/');
        assert.match(candidato.html, /Processos seletivos abertos/, 'o candidato não entrou');

        await novo.pedir({
            qx_control: 'LNKCONTINUAR', TXTNOME: 'Renato Novo Candidato', CMBSEXO: sexo,
            TXTEMAILPESSOA: 'renato.novo@email.example', TXTDATANASCIMENTO: '14/03/1996', TXTDDDCEL: '19',
            TXTCELULAR: '99876-5432', TXTSENHA: 'Renato2026', TXTCONFIRMARSENHA: 'Renato2026',
        });
        assert.ok(novo.html.includes('id="TXTLOGRADOURO"'), 'o passo de endereço não abriu: ' + novo.html.slice(0, 2000));
        assert.equal(sql(`select emailPessoal from candidatos where cpf = '${cpf}'`), 'renato.novo@email.example');
    });

test('um usuário local digita códigos de configuração errados sem parar: o código impresso entra na hora',
    { timeout: 120000 }, async () => {
        const codigo = /código de configuração da conexão: ([0-9A-F]+)/.exec(semConexao.saida())?.[1];
        assert.ok(codigo, 'o servidor não imprimiu o código: ' + semConexao.saida());
        const instalador = navegador(semConexao.url, '127.0.0.1');
        await instalador.pedir();
        assert.ok(instalador.html.includes('id="TXTCODIGO"'), 'a página de conexão não abriu');

        let parar = false;
        let emEspera;
        const esperando = new Promise((resolve) => (emEspera = resolve));
        const testar = (quem, digitado) =>
            quem.pedir({ qx_control: 'LNKTESTAR', TXTDATABASE: 'banco_que_nao_existe', TXTCODIGO: digitado });
        const atacantes = Array.from({ length: 4 }, async (_, i) => {
            const atacante = navegador(semConexao.url, ATACANTE);
            await atacante.pedir();
            while (!parar) {
                await testar(atacante, 'ERRADO' + i);
                if (atacante.html.includes('Muitas tentativas com código de configuração inválido')) emEspera();
            }
        });
        try {
            // The guesser's codes already wait, and keep coming.
            await esperando;
            await testar(instalador, codigo);
            assert.doesNotMatch(instalador.html, /Muitas tentativas|Código de configuração inválido/);
            // Read and right: the page goes on to the connection typed, which does not exist.
            assert.match(instalador.html, /Não foi possível estabelecer uma conexão/);
        } finally {
            parar = true;
            await Promise.all(atacantes);
        }
    });

rodarEmOrdemSorteada();
