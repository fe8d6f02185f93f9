import { doc_article_operations, type DocArticleOperations } from './doc_article_operations';
import { DocClient, type DocServices } from './doc_client';
import { doc_kb_operations, type DocKbOperations } from './doc_kb_operations';

/** The documentation tools' operations of the desktop adapter. */
export type DocOperations = DocArticleOperations & DocKbOperations;

export function doc_operations(services: DocServices): DocOperations {
  const client = new DocClient(services);
  return { ...doc_article_operations(client), ...doc_kb_operations(client) };
}
