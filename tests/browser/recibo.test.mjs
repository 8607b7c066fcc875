// Payslips in chromium on the demo company: an employee opens "Recibo pagamento", prints a month and reads the PDF in
// the viewer, the shortcut prints the same month, a director prints the simple receipt, and the manager prints his
// team's payslips and comes back to the competence he chose.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { criarEmpresaDemo, iniciarNavegador, iniciarServidor } from './support/servidor.mjs';

const MESES = ['Janeiro', 'Fevereiro', 'Março', 'Abril', 'Maio', 'Junho', 'Julho', 'Agosto', 'Setembro', 'Outubro',
    'Novembro', 'Dezembro'];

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

function textoPdf(bytes) {
    const pasta = mkdtempSync(join(tmpdir(), 'qx-recibo-'));
    try {
        writeFileSync(join(pasta, 'recibo.pdf'), bytes);
        return execFileSync('pdftotext', ['-layout', '-enc', 'UTF-8', join(pasta, 'recibo.pdf'), '-'], {
            encoding: 'utf8',
        });
    } finally {
        rmSync(pasta, { recursive: true, force: true });
    }
}

describe('recibos de pagamento na empresa de demonstração', () => {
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

    async function novaPagina() {
        const context = await navegador.browser.newContext();
        const page = await context.newPage();
        const erros = [];
        page.on('pageerror', (e) => erros.push(e.message));
        page.on('dialog', (d) => d.accept());
        return {
            page,
            async fechar() {
                assert.deepEqual(erros, []);
                await context.close();
            },
        };
    }

    async function entrar(page, { login, senha }) {
        await page.goto(servidor.url + '/');
        await page.getByText('Portal do Colaborador').click();
        await page.getByPlaceholder('Digite seu nome de usuário').waitFor();
        await page.getByPlaceholder('Digite seu nome de usuário').pressSequentially(login);
        await page.getByPlaceholder('Digite sua senha').pressSequentially(senha);
        await page.getByPlaceholder('Digite sua senha').press('Enter');
        await page.waitForFunction(() => !document.querySelector('#TXTSENHACOLABORADOR'));
    }

    // Runs the action that prints and answers the text of the PDF the viewer then shows: the one the viewer's frame
    // loads (taken on its way to the frame), or, from a viewer that only names the file's one-time address, the file
    // at that address.
    async function pdfImpresso(page, acao) {
        let recebido = null;
        await page.route('**/qx/cache/**', async (route) => {
            const resposta = await route.fetch();
            const corpo = await resposta.body();
            // The viewer may ask twice; the one-time address answers the file once.
            if (corpo.subarray(0, 5).toString() === '%PDF-') recebido = corpo;
            await route.fulfill({ response: resposta, body: corpo });
        });
        await acao();
        await page.waitForSelector('iframe.pdfFrame, #LBLURL', { timeout: 30000 });
        let bytes;
        if (await page.locator('#LBLURL').count()) {
            await page.unroute('**/qx/cache/**');
            const url = await page.locator('#LBLURL').innerText();
            bytes = Buffer.from(await page.evaluate(
                async (u) => Array.from(new Uint8Array(await (await fetch(u)).arrayBuffer())), url));
        } else {
            for (let i = 0; i < 100 && !recebido; ++i) await page.waitForTimeout(100);
            await page.unroute('**/qx/cache/**');
            assert.ok(recebido, 'o visualizador não carregou o PDF');
            bytes = recebido;
        }
        return textoPdf(bytes);
    }

    test('a colaboradora imprime o recibo do mês e o atalho imprime o mesmo mês', { timeout: 120000 }, async () => {
        const l = logins['Colaborador (equipe Produção)'];
        assert.ok(l, JSON.stringify(Object.keys(logins)));
        const { page, fechar } = await novaPagina();
        await entrar(page, l);
        await page.locator('#LNKMENURELRECIBOPAGAMENTO').click();
        await page.locator('#DBGRECIBOSATUAIS').waitFor();
        const link = page.locator('#DBGRECIBOSATUAIS a[id^="LNKGRID"]').first();
        const competencia = await link.innerText();
        const m = /^(\S+)\/(\d{4}) - /.exec(competencia);
        assert.ok(m, competencia);

        const texto = await pdfImpresso(page, () => link.click());
        const nome = l.nome.toUpperCase();
        assert.ok(texto.toUpperCase().includes(nome), texto);
        assert.match(texto, /Salário base/);
        assert.match(texto, /INSS/);
        assert.match(texto, /Valor líquido\s+[\d.]+,\d\d/);

        const mes = MESES.indexOf(m[1]) + 1;
        const atalho = await pdfImpresso(page, () => page.goto(`${servidor.url}/colab/recibo/${mes}/${m[2]}/fol`));
        assert.match(atalho, /Salário base/);
        assert.ok(atalho.toUpperCase().includes(nome));
        await fechar();
    });

    test('a diretora imprime o recibo de pró-labore', { timeout: 120000 }, async () => {
        const l = logins['Diretor(a)'];
        assert.ok(l, JSON.stringify(Object.keys(logins)));
        const { page, fechar } = await novaPagina();
        await entrar(page, l);
        await page.goto(servidor.url + '/colab/recibo/');
        await page.locator('#DBGRECIBOSATUAIS').waitFor();
        const texto = await pdfImpresso(page, () =>
            page.locator('#DBGRECIBOSATUAIS a[id^="LNKGRID"]').first().click());
        assert.match(texto, /Recibo de Pagamento/);
        assert.match(texto, /Pró-labore/);
        assert.match(texto, /Valor líquido\s+[\d.]+,\d\d/);
        await fechar();
    });

    test('o gestor imprime os recibos da equipe e volta à competência escolhida', { timeout: 120000 }, async () => {
        const { page, fechar } = await novaPagina();
        await page.goto(servidor.url + '/teste/gestor');
        await page.locator('#LNKMENURELRECIBOPAGAMENTOEQUIPE').click();
        await page.locator('#CMBPERIODOS').waitFor();
        // An earlier competence than the first.
        const opcoes = await page.locator('#CMBPERIODOS option').all();
        assert.ok(opcoes.length > 2);
        const escolhida = await opcoes[2].getAttribute('value');
        await page.locator('#CMBPERIODOS').selectOption(escolhida);
        await page.waitForFunction((v) => document.querySelector('#CMBPERIODOS')?.value === v, escolhida);
        // The employees' payslips of the payment group (the interns' receipts are a row of their own).
        const funcionarios = page.locator('#GRIDRECIBOPAGAMENTO tr', { hasText: 'Funcionário' })
            .locator('a[id^="LNKGRID"]').first();
        await funcionarios.waitFor();
        const texto = await pdfImpresso(page, () => funcionarios.click());
        assert.match(texto, /Recibo de Pagamento de Salário/);
        assert.ok((texto.match(/Recibo de Pagamento de Salário/g) ?? []).length > 1, 'vários membros');
        await page.locator('#LNKVOLTAR').click();
        await page.locator('#CMBPERIODOS').waitFor();
        assert.equal(await page.locator('#CMBPERIODOS').inputValue(), escolhida);

        // One member: his payslip alone.
        const membro = page.locator('#CMBCOLABORADORES option', { hasText: /^ID: \d+ - / }).first();
        const rotulo = await membro.innerText();
        await page.locator('#CMBCOLABORADORES').selectOption(await membro.getAttribute('value'));
        await page.waitForFunction((v) => document.querySelector('#CMBCOLABORADORES')?.selectedOptions[0]?.text === v,
            rotulo);
        const linha = page.locator('#GRIDRECIBOPAGAMENTO a[id^="LNKGRID"]').first();
        await linha.waitFor();
        const sozinho = await pdfImpresso(page, () => linha.click());
        const nomeMembro = rotulo.replace(/^ID: \d+ - /, '');
        assert.ok(sozinho.toUpperCase().includes(nomeMembro.toUpperCase()), sozinho);
        assert.equal((sozinho.match(/Recibo de Pagamento/g) ?? []).length, 1, sozinho);
        await fechar();
    });
});
