// The employee's income statement in chromium on the demo company: the employee of the production team logs in,
// opens "Informe rendimentos", sees her two registrations of the last full year and no year before her admission,
// prints the salaried one and reads it in the PDF viewer; the print is logged once.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { criarEmpresaDemo, iniciarNavegador, iniciarServidor } from './support/servidor.mjs';

function loginDoPerfil(empresa, perfil) {
    const texto = readFileSync(join(dirname(empresa.config), `demo-logins-${empresa.schema}.txt`), 'utf8');
    for (const linha of texto.split('\n')) {
        const m = /^(.+?)\s{2,}(.+?)\s+(\d{11})\s+(\S+)\s*$/.exec(linha);
        if (m && m[1] === perfil) return { nome: m[2], login: m[3], senha: m[4] };
    }
    throw new Error('perfil sem login: ' + perfil);
}

describe('informe de rendimentos na empresa de demonstração', () => {
    let empresa;
    let servidor;
    let navegador;
    const sql = (comando) =>
        execFileSync('psql', ['-qAt', '-c', `set search_path = ${empresa.schema}; ${comando}`]).toString().trim();

    before(async () => {
        empresa = criarEmpresaDemo();
        // A year released long before anyone's admission never shows.
        sql("insert into portal_dirf (ano, disponivel) values ('1990', '1')");
        servidor = await iniciarServidor({ QX_TESTE_PAGINA_INICIAL: 'TWebIndex' }, empresa.config);
        navegador = await iniciarNavegador();
    });

    after(async () => {
        if (process.env.QX_LOG) console.log(servidor?.log());
        await navegador?.fechar();
        await servidor?.parar();
        empresa?.apagar();
    });

    test('a colaboradora imprime o informe do último ano e o lê no visualizador', { timeout: 120000 }, async () => {
        const { nome, login, senha } = loginDoPerfil(empresa, 'Colaborador (equipe Produção)');
        const ano = sql("select ano from portal_dirf where ano <> '1990'");
        const context = await navegador.browser.newContext();
        const page = await context.newPage();
        const erros = [];
        page.on('pageerror', (e) => erros.push(e.message));
        const alertas = [];
        page.on('dialog', async (d) => {
            alertas.push(d.message());
            await d.accept();
        });
        // The viewer fetches the PDF once; its bytes are kept as they pass.
        let pdf = null;
        page.on('response', async (r) => {
            if (!r.url().includes('/qx/cache/') || r.status() !== 200) return;
            // The test build's viewer fetches nothing itself; the test's own fetch may end with the page.
            pdf = await r.body().catch(() => pdf);
        });

        await page.goto(servidor.url + '/');
        await page.getByText('Portal do Colaborador').click();
        await page.getByPlaceholder('Digite seu nome de usuário').pressSequentially(login);
        await page.getByPlaceholder('Digite sua senha').pressSequentially(senha);
        await page.getByPlaceholder('Digite sua senha').press('Enter');
        await page.waitForFunction(() => !document.querySelector('#TXTSENHACOLABORADOR'));
        await page.getByText('Informe rendimentos').first().click();
        await page.locator('#DBGANOS').waitFor();

        const linhas = await page.locator('#DBGANOS tbody tr').allInnerTexts();
        assert.equal(linhas.length, 2, linhas.join('|'));
        assert.ok(linhas.some((l) => l.includes(`Informe IRPF ${ano}(Assalariado)`)), linhas.join('|'));
        assert.ok(linhas.some((l) => l.includes(`Informe IRPF ${ano}(Autônomo)`)), linhas.join('|'));
        assert.ok(!linhas.some((l) => l.includes('1990')));

        await page.getByText(`Informe IRPF ${ano}(Assalariado)`).click();
        // The viewer of the program shows the PDF in pdf.js, which fetches it once; the test build's own viewer
        // shows its one-time address instead.
        await page.locator('iframe.pdfFrame, #LBLURL').first().waitFor({ timeout: 20000 }).catch(async () => {
            throw new Error('o visualizador não abriu: ' + alertas.join(' | '));
        });
        if (await page.locator('#LBLURL').count()) {
            assert.equal((await page.locator('#LBLTITULO').innerText()).trim(), 'Comprovante de rendimentos');
            const url = await page.locator('#LBLURL').innerText();
            pdf = Buffer.from(await page.evaluate(async (u) => [...new Uint8Array(await (await fetch(u)).arrayBuffer())], url));
        } else {
            assert.equal((await page.locator('#LBLTITULORELATORIO').innerText()).trim(), 'Comprovante de rendimentos');
            for (let i = 0; i < 100 && !pdf; i++) await page.waitForTimeout(100);
        }
        assert.ok(pdf && pdf.length > 1000, 'o PDF não chegou');
        const pasta = mkdtempSync(join(tmpdir(), 'qx-informe-'));
        writeFileSync(join(pasta, 'informe.pdf'), pdf);
        const texto = execFileSync('pdftotext', ['-layout', '-enc', 'UTF-8', join(pasta, 'informe.pdf'), '-'])
            .toString();
        rmSync(pasta, { recursive: true, force: true });
        for (const esperado of ['Comprovante de Rendimentos Pagos e de', `Ano-calendário de ${ano}`,
            `Exercício de ${Number(ano) + 1}`, nome, '1. Fonte Pagadora Pessoa Jurídica',
            '3. Rendimentos Tributáveis', '5. Rendimentos sujeitos à Tributação Exclusiva', '1.837,50',
            'Participação nos Lucros ou Resultados (PLR)', '8. Responsável pelas Informações'])
            assert.ok(texto.includes(esperado), esperado + '\n' + texto);
        assert.equal(sql("select count(*) from log_emissao_comprovantes where rotina = 'INFREN'"), '1');
        assert.deepEqual(erros, []);
        await context.close();
    });
});
