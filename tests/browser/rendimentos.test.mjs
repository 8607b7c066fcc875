// The employee's income statement in chromium on the demo company: the employee of the production team logs in,
// opens "Informe rendimentos", sees her two registrations of the last full year and no year before her admission,
// prints the salaried one and reads it in the PDF viewer; the print is logged once.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { empresaDemoDoBloco } from './support/servidor.mjs';
import { entrarComPerfil, pdfDoVisualizador, textoPdf } from './support/sessao.mjs';

describe('informe de rendimentos na empresa de demonstração', () => {
    // A year released long before anyone's admission never shows.
    const ambiente = empresaDemoDoBloco('TWebIndex', {
        preparar: (a) => a.sql("insert into portal_dirf (ano, disponivel) values ('1990', '1')"),
    });
    const sql = (comando) => ambiente.sql(comando);

    test('a colaboradora imprime o informe do último ano e o lê no visualizador', { timeout: 120000 }, async () => {
        const { nome } = ambiente.login('Colaborador (equipe Produção)');
        const ano = sql("select ano from portal_dirf where ano <> '1990'");
        const { page, alertas, fechar } = await entrarComPerfil(ambiente, 'Colaborador (equipe Produção)');
        await page.getByText('Informe rendimentos').first().click();
        await page.locator('#DBGANOS').waitFor();

        const linhas = await page.locator('#DBGANOS tbody tr').allInnerTexts();
        assert.equal(linhas.length, 2, linhas.join('|'));
        assert.ok(linhas.some((l) => l.includes(`Informe IRPF ${ano}(Assalariado)`)), linhas.join('|'));
        assert.ok(linhas.some((l) => l.includes(`Informe IRPF ${ano}(Autônomo)`)), linhas.join('|'));
        assert.ok(!linhas.some((l) => l.includes('1990')));

        // The viewer of the program shows the PDF in pdf.js, which fetches it once.
        const pdf = await pdfDoVisualizador(page, () => page.getByText(`Informe IRPF ${ano}(Assalariado)`).click())
            .catch((e) => {
                throw new Error(e.message + ': ' + alertas.join(' | '));
            });
        assert.equal((await page.locator('#LBLTITULORELATORIO').innerText()).trim(), 'Comprovante de rendimentos');
        assert.ok(pdf.length > 1000, 'o PDF não chegou');
        const texto = textoPdf(pdf);
        for (const esperado of ['Comprovante de Rendimentos Pagos e de', `Ano-calendário de ${ano}`,
            `Exercício de ${Number(ano) + 1}`, nome, '1. Fonte Pagadora Pessoa Jurídica',
            '3. Rendimentos Tributáveis', '5. Rendimentos sujeitos à Tributação Exclusiva', '1.850,00',
            'Participação nos Lucros ou Resultados (PLR)', '8. Responsável pelas Informações'])
            assert.ok(texto.includes(esperado), esperado + '\n' + texto);
        assert.equal(sql("select count(*) from log_emissao_comprovantes where rotina = 'INFREN'"), '1');
        await fechar();
    });
});
