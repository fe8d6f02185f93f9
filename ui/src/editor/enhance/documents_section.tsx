import { FileText } from 'lucide-react';
import { useState } from 'react';
import { Button } from '../../common/ui/button';
import { toast } from '../../common/ui/toast';
import { DocumentDialog } from './document_dialog';
import { DOCUMENT_KINDS, type DocumentKind, type EnhanceDocument, generated_text, read_document, TRANSCRIPT_REQUIRED } from './documents_model';
import { type EnhanceCloud, useCloudAction } from './use_cloud_action';

export interface DocumentsSectionProps {
  readonly cloud: EnhanceCloud;
  /** Whether the recording has a transcript, read afresh. */
  readonly hasTranscript: () => Promise<boolean>;
  readonly onDownload: (document: EnhanceDocument) => void;
  readonly onSeek: (editedMs: number) => void;
}

/** Documents and visual SOPs written from the recording's copy, and the ones already in its collection. */
export function DocumentsSection({ cloud, hasTranscript, onDownload, onSeek }: DocumentsSectionProps) {
  const action = useCloudAction(cloud);
  const [open, setOpen] = useState<EnhanceDocument | null>(null);
  const documents = cloud.state.kind === 'ready' ? cloud.state.lists.documents : [];
  const generate = async (kind: DocumentKind) => {
    if (!(await hasTranscript())) return void toast.error(TRANSCRIPT_REQUIRED);
    const reply = await action.run('generateDocument', { kind }, null, 'Could not generate document');
    if (reply === undefined) return;
    const document = read_document(reply);
    toast.success(document === null ? 'Visual transcript document generated' : generated_text(document));
    if (document !== null) setOpen(document);
  };
  return (
    <div className="flex flex-col gap-2">
      <div className="flex flex-wrap gap-1.5" data-document-kinds>
        {DOCUMENT_KINDS.map(({ kind, label }) => (
          <Button key={kind} size="xs" disabled={action.busy} onClick={() => void generate(kind)}>
            {label}
          </Button>
        ))}
      </div>
      {documents.length > 0 && (
        <ul className="flex flex-col divide-y divide-line rounded-md border border-line" aria-label="Documents">
          {documents.map((document) => (
            <li key={document.id} data-document={document.id}>
              <button type="button" className="flex w-full items-center gap-2 px-2.5 py-1.5 text-left text-xs hover:bg-surface-hover" onClick={() => setOpen(document)}>
                <FileText className="size-3.5 shrink-0 text-fg-subtle" aria-hidden />
                <span className="min-w-0 flex-1 truncate text-fg">{document.title}</span>
                <span className="text-fg-subtle">{DOCUMENT_KINDS.find((one) => one.kind === document.kind)?.label ?? ''}</span>
              </button>
            </li>
          ))}
        </ul>
      )}
      <DocumentDialog document={open} onClose={() => setOpen(null)} onDownload={onDownload} onSeek={onSeek} />
    </div>
  );
}
