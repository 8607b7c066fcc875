// Vacation receipts in chromium on the demo company, logged in through the login page with the printed logins: the
// employee prints his split receipt and the manager, on his own employee page, his integral one, each shown in the
// PDF viewer with its lines, totals and the net amount in words, and logged once; on the team page the manager prints
// one vacation and "Visualizar todos" and comes back to the same choices.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { criarEmpresaDemo, iniciarNavegador, iniciarServidor } from './support/servidor.mjs';

// The highlighted logins of the file the demo load wrote, by profile.
function loginsImpressos(empresa) {
    const texto = readFileSync(join(dirname(empresa.config), `demo-logins-${empresa.schema}.txt`), 'utf8');
    const logins = {};
    for (const linha of texto.split('\nTodos os logins:')[0].split('\n')) {
        const m = /^(.+?)\s{2,}(.+?)\s+(\d{11})\s+(\S+)\s*$/.exec(linha);
        if (m) logins[m[1]] = { nome: m[2], login: m[3], senha: m[4] };
    }
    return logins;
}

describe('recibos de férias na empresa de demonstração', () => {
    let empresa;
    let servidor;
    let navegador;
    let logins;

    before(async () => {
        empresa = criarEmpresaDemo();
        logins = loginsImpressos(empresa);
        servidor = await iniciarServidor({ QX_TESTE_PAGINA_INICIAL: 'TWebIndex' }, empresa.config);
        navegador = await iniciarNavegador();
    });

    after(async () => {
        if (process.env.QX_LOG) console.log(servidor?.log());
        await navegador?.fechar();
        await servidor?.parar();
        empresa?.apagar();
    });

    function sql(texto) {
        return execFileSync('psql', ['-qAt', '-c', `set search_path to ${empresa.schema}; ${texto}`], {
            encoding: 'utf8',
        }).trim();
    }

    // A browser logged in with the printed login of that profile; fails on any script error of the pages.
    async function entrar(perfil) {
        const { login, senha } = logins[perfil];
        const context = await navegador.browser.newContext();
        const page = await context.newPage();
        const erros = [];
        page.on('pageerror', (e) => erros.push(e.message));
        // No print alerts anything: a message would be a failure the viewer then never shows.
        page.on('dialog', async (d) => {
            erros.push(d.message());
            await d.accept();
        });
        await page.goto(servidor.url + '/');
        await page.getByText('Portal do Colaborador').click();
        await page.getByPlaceholder('Digite seu nome de usuário').pressSequentially(login);
        await page.getByPlaceholder('Digite sua senha').pressSequentially(senha);
        await page.getByPlaceholder('Digite sua senha').press('Enter');
        await page.waitForFunction(() => !document.querySelector('#TXTSENHACOLABORADOR'));
        return {
            page,
            erros,
            async fechar() {
                assert.deepEqual(erros, []);
                await context.close();
            },
        };
    }

    // Clicks what prints and answers, as text, the PDF the viewer that follows shows. The viewer's iframe fetches the
    // one-time address itself, so its answer is read as it passes; the test build's stand-in viewer only writes the
    // address, which is fetched here.
    async function imprimir(page, clicar) {
        const doIframe = page
            .waitForResponse((r) => (r.headers()['content-type'] || '').includes('application/pdf'), { timeout: 60000 })
            .catch(() => null);
        await clicar();
        await page.locator('iframe.pdfFrame, #LBLURL').first().waitFor({ state: 'attached' });
        let pdf;
        if (await page.locator('iframe.pdfFrame').count()) {
            const resposta = await doIframe;
            assert.ok(resposta, 'o visualizador não buscou o PDF');
            pdf = await resposta.body();
        } else {
            const endereco = await page.locator('#LBLURL').innerText();
            const resposta = await page.request.get(new URL(endereco, servidor.url).href);
            assert.equal(resposta.status(), 200);
            pdf = await resposta.body();
        }
        const pasta = mkdtempSync(join(tmpdir(), 'qx-ferias-'));
        try {
            writeFileSync(join(pasta, 'recibo.pdf'), pdf);
            return execFileSync('pdftotext', ['-layout', '-enc', 'UTF-8', join(pasta, 'recibo.pdf'), '-'], {
                encoding: 'utf8',
            });
        } finally {
            rmSync(pasta, { recursive: true, force: true });
        }
    }

    async function imprimirProprio(page) {
        await page.locator('#LNKMENURELRECIBOFERIAS').click();
        const link = page.locator('#DBGRECIBOFERIAS a:not([disabled])').first();
        await link.waitFor();
        return imprimir(page, () => link.click());
    }

    test('o colaborador imprime o recibo partido e a emissão fica registrada', { timeout: 120000 }, async () => {
        const { page, erros, fechar } = await entrar('Colaborador (equipe Produção)');
        const texto = await imprimirProprio(page).catch(async (e) => {
            throw new Error(e.message + erros.join('|') + (await page.content()));
        });
        for (const trecho of ['Recibo de Férias', logins['Colaborador (equipe Produção)'].nome, 'Férias',
            '1/3 de férias', '(a ser apurado)', 'Líquido do mês', 'Valor líquido', 'Reais', 'Recebi de'])
            assert.ok(texto.includes(trecho), trecho + '\n' + texto);
        const login = logins['Colaborador (equipe Produção)'].login;
        assert.equal(sql("select count(*) || chave from log_emissao_comprovantes l join pessoas p on p.id = l.idPessoa " +
            `where l.rotina = 'FERIAS' and p.cpf = '${login}' group by chave`),
            '1' + sql(`select f.id from ferias f join pessoas p on p.id = f.idPessoa where p.cpf = '${login}' and ` +
                "f.calculoPartido = '1'"));
        await page.locator('#LNKVOLTAR').click();
        await page.locator('#DBGRECIBOFERIAS').waitFor();
        await fechar();
    });

    test('o gestor imprime o próprio recibo integral na área do colaborador', { timeout: 120000 }, async () => {
        const { page, fechar } = await entrar('Gestor (2 equipes)');
        const texto = await imprimirProprio(page);
        for (const trecho of ['Recibo de Férias', logins['Gestor (2 equipes)'].nome, 'INSS sobre férias',
            'IRRF sobre férias', 'Totais', 'Valor líquido', 'Reais', 'Comunicamos'])
            assert.ok(texto.includes(trecho), trecho + '\n' + texto);
        assert.ok(!texto.includes('Líquido do mês'), texto);
        await fechar();
    });

    test('o gestor imprime um recibo da equipe e "Visualizar todos", e volta às mesmas escolhas',
        { timeout: 120000 }, async () => {
            const { page, fechar } = await entrar('Gestor (2 equipes)');
            const registros = sql('select count(*) from log_emissao_comprovantes');
            await page.locator('#LNKGESTOR').click();
            await page.locator('#LNKMENURELRECIBOFERIASEQUIPE').click();
            await page.locator('#GRIDRECIBOFERIAS').waitFor();
            const competencia = await page.locator('#CMBPERIODOS option:checked').innerText();
            const nome = page.locator('#GRIDRECIBOFERIAS td:nth-child(2) a:not([disabled])').first();
            const colaborador = await nome.innerText();
            const um = await imprimir(page, () => nome.click());
            assert.ok(um.includes('Recibo de Férias'), um);
            assert.ok(um.toUpperCase().includes(colaborador), colaborador + '\n' + um);
            await page.locator('#LNKVOLTAR').click();
            await page.locator('#GRIDRECIBOFERIAS').waitFor();
            assert.equal(await page.locator('#CMBPERIODOS option:checked').innerText(), competencia);

            const todos = await imprimir(page, () => page.locator('#LNKVISUALIZARTODOS').click());
            assert.ok(todos.includes('Recibo de Férias'), todos);
            await page.locator('#LNKVOLTAR').click();
            await page.locator('#GRIDRECIBOFERIAS').waitFor();
            assert.equal(await page.locator('#CMBPERIODOS option:checked').innerText(), competencia);
            // The manager's prints are not the employee's issues.
            assert.equal(sql('select count(*) from log_emissao_comprovantes'), registros);
            await fechar();
        });
});
