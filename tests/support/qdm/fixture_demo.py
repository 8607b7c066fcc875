#!/usr/bin/env python3
# The workflow stand-in's fixture of the demo company, printed as JSON: the printed employee (his e-mails, name and
# portal password from the arguments) as user 101 of group 10, three flows (the first starts with a task of his
# group, the second with a colleague's, the third is not offered by the portal) and his tasks expired, due, running
# and finished.
#   fixture_demo.py SENHA EMAIL_PESSOAL EMAIL_EMPRESA NOME
import json
import sys

senha, pessoal, empresa, nome = (sys.argv[1:] + ["", "", "", ""])[:4]
eu, colega = "101", "102"


def tarefa(id, usuario, solicitante, assunto, fluxo, instancia, criacao, expiracao="", prazo="", fim="",
           status="Pendente", quem=None):
    return {"id": id, "usuario": usuario, "solicitante": solicitante, "assunto": assunto,
            "descricao": "Tarefa do fluxo " + fluxo + ".\nVeja os detalhes no formulário.", "status": status,
            "nomeusuario": quem or nome, "nome_def_fluxo": fluxo, "id_instancia_fluxo": instancia,
            "data_criacao": criacao, "data_expiracao": expiracao, "data_prazo": prazo, "data_finalizacao": fim}


print(json.dumps({
    "usuarios": [{"id": eu, "email": empresa or pessoal, "senha": senha, "grupo": "10", "nome": nome}],
    "fluxos": [
        {"id": "1", "nome": "Reembolso de despesas", "descricao": "Pedido de reembolso de despesas de viagem.",
         "primeiro": "G10", "assunto": "Conferir comprovantes"},
        {"id": "2", "nome": "Solicitação de compra", "descricao": "Compra de material para o setor.",
         "primeiro": colega, "assunto": "Aprovar compra"},
        {"id": "3", "nome": "Admissão", "descricao": "Fluxo do RH, não oferecido no portal."}],
    "tarefas": [
        tarefa("201", eu, colega, "Aprovar viagem a São Paulo", "Viagem", "301", "@-5d", "@-3d", "@+2d"),
        tarefa("202", "G10", colega, "Conferir nota fiscal 4512", "Solicitação de compra", "302", "@-1d", "@+2h",
               "@+1d"),
        tarefa("203", eu, eu, "Revisar pedido de férias", "Férias", "303", "@-9M", "@-1d", "@-8M"),
        tarefa("204", colega, eu, "Compra de monitor", "Solicitação de compra", "304", "@-2d", status="Em análise",
               quem="Setor de compras"),
        tarefa("205", colega, eu, "Reembolso de táxi", "Reembolso de despesas", "305", "@-6d", fim="@-1d",
               status="Finalizada", quem="Financeiro"),
        tarefa("206", colega, eu, "Reembolso de estacionamento", "Reembolso de despesas", "306", "@-9M",
               fim="@-8M", status="Finalizada", quem="Financeiro")],
    "formulario": [{"nome": "parecer", "rotulo": "Parecer", "tipo": "area", "obrigatorio": True},
                   {"nome": "aprovado", "rotulo": "Aprovado", "tipo": "marca"}]}, ensure_ascii=False, indent=1))
