// Payslips in chromium on the demo company: an employee opens "Recibo pagamento", prints a month and reads the PDF in
// the viewer, the shortcut prints the same month, a director prints the simple receipt, and the manager prints his
// team's payslips and comes back to the competence he chose.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { empresaDemoDoBloco } from './support/servidor.mjs';
import { entrarComoGestor, entrarComPerfil, pdfDoVisualizador, textoPdf } from './support/sessao.mjs';

const MESES = ['Janeiro', 'Fevereiro', 'Março', 'Abril', 'Maio', 'Junho', 'Julho', 'Agosto', 'Setembro', 'Outubro',
    'Novembro', 'Dezembro'];

describe('recibos de pagamento na empresa de demonstração', () => {
    const ambiente = empresaDemoDoBloco('TWebIndex');

    // Runs the action that prints and answers the text of the PDF the viewer then shows.
    const pdfImpresso = async (page, acao) => textoPdf(await pdfDoVisualizador(page, acao));

    test('a colaboradora imprime o recibo do mês e o atalho imprime o mesmo mês', { timeout: 120000 }, async () => {
        const l = ambiente.login('Colaborador (equipe Produção)');
        const { page, fechar } = await entrarComPerfil(ambiente, 'Colaborador (equipe Produção)');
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
        const atalho = await pdfImpresso(page, () => page.goto(`${ambiente.servidor.url}/colab/recibo/${mes}/${m[2]}/fol`));
        assert.match(atalho, /Salário base/);
        assert.ok(atalho.toUpperCase().includes(nome));
        await fechar();
    });

    test('a diretora imprime o recibo de pró-labore', { timeout: 120000 }, async () => {
        const { page, fechar } = await entrarComPerfil(ambiente, 'Diretor(a)');
        await page.goto(ambiente.servidor.url + '/colab/recibo/');
        await page.locator('#DBGRECIBOSATUAIS').waitFor();
        const texto = await pdfImpresso(page, () =>
            page.locator('#DBGRECIBOSATUAIS a[id^="LNKGRID"]').first().click());
        assert.match(texto, /Recibo de Pagamento/);
        assert.match(texto, /Pró-labore/);
        assert.match(texto, /Valor líquido\s+[\d.]+,\d\d/);
        await fechar();
    });

    test('o gestor imprime os recibos da equipe e volta à competência escolhida', { timeout: 120000 }, async () => {
        const { page, fechar } = await entrarComoGestor(ambiente);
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
