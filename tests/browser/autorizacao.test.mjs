// The candidate's cells of the authorization matrix on the demo company: the printed candidate logs in through the
// portal's login service with her CPF and password, and then no page of the employee or manager area opens for her
// (every registered page class, opened through the test build's own route), no shortcut leads her into it and no
// one-time file of an employee answers her; nothing she is answered shows anyone's name, CPF, e-mail or salary.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { empresaDemoDoBloco } from './support/servidor.mjs';
import { aguardarResposta, entrarComPerfil, novaNavegacao } from './support/sessao.mjs';
import { proximaMensagem } from './support/vigia.mjs';

// The page classes of the employee and manager areas, by name.
const AREA_RESTRITA =
    /^TWeb(Home(Colaborador|Gestor)|MostrarPDF(Colaborador|Gestor)|AlterarSenhaLogado$|RepositorioRelatorios$)/i;

const ATALHOS = ['/colab/', '/colab/dados/', '/colab/beneficios/', '/colab/alterarsenha/', '/colab/recibo/',
    '/colab/recibo/1/2026/fol', '/colab/espelhoponto/', '/colab/solicitacoes/', '/colab/solicitacoesativas/',
    '/gestor/'];

const moeda = (valor) =>
    Number(valor).toLocaleString('pt-BR', { minimumFractionDigits: 2, maximumFractionDigits: 2 });

describe('o candidato na matriz de autorização', () => {
    const ambiente = empresaDemoDoBloco('TWebIndex');

    // What of the people of the company no answer to the candidate may hold.
    function dadosDasPessoas() {
        const dados = new Set();
        const linhas = ambiente.sql("select nome, cpf, coalesce(email, ''), coalesce(emailEmpresa, ''), " +
            'coalesce(remuneracao, 0) from pessoas').split('\n');
        for (const linha of linhas) {
            const [nome, cpf, email, emailEmpresa, salario] = linha.split('|');
            for (const d of [nome, nome.toUpperCase(), email, emailEmpresa]) if (d.trim()) dados.add(d.trim());
            if (cpf) {
                dados.add(cpf);
                dados.add(cpf.replace(/^(\d{3})(\d{3})(\d{3})(\d{2})$/, '$1.$2.$3-$4'));
            }
            if (Number(salario) > 0) dados.add(moeda(salario));
        }
        assert.ok(dados.size > 20, 'a empresa de demonstração sem pessoas');
        return [...dados];
    }

    function semDadosDeNinguem(dados, texto, onde) {
        const vistos = dados.filter((d) => texto.includes(d));
        assert.deepEqual(vistos, [], onde);
    }

    // A new browser with the printed candidate logged in through the test build's candidate login page.
    async function entrarCandidato(senha = ambiente.login('Candidato').senha) {
        const navegacao = await novaNavegacao(ambiente);
        const { page } = navegacao;
        assert.equal(await (await page.request.get(ambiente.servidor.url + '/teste/abrir/TWebTesteLoginCandidato'))
            .text(), 'aberta');
        await page.goto(ambiente.servidor.url + '/');
        await page.locator('#TXTCPFCANDIDATO').fill(ambiente.login('Candidato').login);
        await page.locator('#TXTSENHACANDIDATO').fill(senha);
        // A refused login answers with its alert; the right one with none.
        const alerta = senha === ambiente.login('Candidato').senha ? null : proximaMensagem(page);
        await aguardarResposta(page, () => page.locator('#LNKLOGINCANDIDATO').click());
        if (alerta) await alerta;
        return navegacao;
    }

    // Who the session holds as candidate, as the candidate page says.
    async function candidatoDaSessao(page) {
        await page.request.get(ambiente.servidor.url + '/teste/abrir/TWebTesteLoginCandidato');
        await page.goto(ambiente.servidor.url + '/');
        return page.locator('#LBLCANDIDATO').innerText();
    }

    test('o login do candidato confere CPF e senha', async () => {
        const errada = await entrarCandidato('senha-errada');
        assert.equal(errada.alertas.length, 1);
        assert.equal(await candidatoDaSessao(errada.page), 'Nenhum candidato');
        await errada.fechar();
        const certa = await entrarCandidato();
        assert.deepEqual(certa.alertas, []);
        assert.equal(await candidatoDaSessao(certa.page), 'Candidato: ' + ambiente.login('Candidato').nome);
        await certa.fechar();
    });

    test('nenhuma página do colaborador ou do gestor abre para o candidato', async () => {
        const dados = dadosDasPessoas();
        const { page, fechar } = await entrarCandidato();
        const url = ambiente.servidor.url;
        const classes = (await (await page.request.get(url + '/teste/paginas')).text()).split('\n').filter(Boolean);
        const restritas = classes.filter((c) => AREA_RESTRITA.test(c));
        assert.ok(restritas.length >= 20, restritas.join(', '));
        for (const classe of classes) {
            const resposta = await (await page.request.get(url + '/teste/abrir/' + classe)).text();
            if (restritas.includes(classe)) assert.match(resposta, /^negada: /, classe);
            // The refusal, and the page the session stands on after it.
            const pagina = await (await page.request.get(url + '/')).text();
            semDadosDeNinguem(dados, resposta + pagina, classe);
        }
        // Nothing opened on the way took her login away: the refusals were hers.
        assert.equal(await candidatoDaSessao(page), 'Candidato: ' + ambiente.login('Candidato').nome);
        await fechar();
    });

    test('nenhum atalho leva o candidato à área do colaborador ou do gestor', async () => {
        const dados = dadosDasPessoas();
        for (const atalho of ATALHOS) {
            const { page, fechar } = await entrarCandidato();
            await page.goto(ambiente.servidor.url + atalho);
            await page.waitForLoadState('load');
            const html = await page.content();
            assert.equal(await page.locator('#LNKMENUHOMECOLABORADOR, #LNKMENUHOMEGESTOR').count(), 0, atalho);
            semDadosDeNinguem(dados, html, atalho);
            await fechar();
        }
    });

    test('os arquivos de uso único de um colaborador não atendem o candidato', async () => {
        const colaborador = await entrarComPerfil(ambiente, 'Colaborador (equipe Produção)');
        const { page, context } = colaborador;
        // The employee's browser never fetches the files: their addresses stay unused for the test.
        await context.route('**/qx/cache/**', (route) => route.abort());
        // The attachment of a notice: its download address, kept instead of followed.
        await page.goto(ambiente.servidor.url + '/colab/');
        // The home lists the same notice: the board must have replaced it before its link is clicked.
        await aguardarResposta(page, () => page.locator('#LNKMENUQUADROAVISOS').click());
        await aguardarResposta(page, () =>
            page.getByRole('link', { name: 'Campanha de vacinação contra a gripe' }).click());
        await page.locator('[id^="LNKANEXO"]').first().waitFor();
        await page.evaluate(() => {
            window.qx.download = (u) => {
                window.baixado = u;
            };
        });
        await page.locator('[id^="LNKANEXO"]').first().click();
        const enderecos = [await (await page.waitForFunction(() => window.baixado)).jsonValue()];
        // The photos of the home, whose files live as long as the page shown: taken last, from the page still open.
        await page.locator('#LNKMENUHOMECOLABORADOR').click();
        // The click may still be loading the home: wait for its photos, not only for the notice to go.
        await page.waitForFunction(() => !document.querySelector('[id^="LNKANEXO"]')
            && [...document.images].some((i) => new URL(i.src, location.href).pathname.startsWith('/qx/cache/')),
        null, { timeout: 30000 }).catch(() => {});
        const fotos = await page.evaluate(() =>
            [...document.images].map((i) => new URL(i.src, location.href).pathname)
                .filter((p) => p.startsWith('/qx/cache/')));
        assert.ok(fotos.length >= 1, 'a home sem fotos');
        enderecos.push(...fotos);

        const candidato = await entrarCandidato();
        const anonimo = await novaNavegacao(ambiente);
        for (const endereco of enderecos) {
            const url = ambiente.servidor.url + endereco;
            assert.notEqual((await candidato.page.request.get(url)).status(), 200, 'candidato: ' + endereco);
            assert.notEqual((await anonimo.page.request.get(url)).status(), 200, 'anônimo: ' + endereco);
            // Still unused: the employee has it, once.
            assert.equal((await page.request.get(url)).status(), 200, endereco);
            assert.notEqual((await page.request.get(url)).status(), 200, 'segunda vez: ' + endereco);
        }
        await anonimo.fechar();
        await candidato.fechar();
        await colaborador.fechar();
    });
});
