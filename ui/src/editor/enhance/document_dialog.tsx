import { Copy, Download } from 'lucide-react';
import { copy_through_field } from '../../common/agent_id';
import { Button } from '../../common/ui/button';
import { Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from '../../common/ui/dialog';
import { toast } from '../../common/ui/toast';
import { type EnhanceDocument, markdown_blocks, shot_label } from './documents_model';

export interface DocumentDialogProps {
  /** The document shown, or null while closed. */
  readonly document: EnhanceDocument | null;
  readonly onClose: () => void;
  readonly onDownload: (document: EnhanceDocument) => void;
  /** Moves the playhead to a time of the edited video. */
  readonly onSeek: (editedMs: number) => void;
}

async function copy_text(text: string) {
  try {
    await navigator.clipboard.writeText(text);
    return true;
  } catch {
    // A web view without clipboard access still copies a selected field.
    return copy_through_field(text);
  }
}

/** A generated document: its text to copy or download, and its screenshots, each a way back to its moment. */
export function DocumentDialog({ document, onClose, onDownload, onSeek }: DocumentDialogProps) {
  return (
    <Dialog open={document !== null} onOpenChange={(open) => !open && onClose()}>
      {document !== null && (
        <DialogContent className="w-180" closeLabel="Close" data-document-dialog={document.id}>
          <DialogHeader>
            <DialogTitle>{document.title}</DialogTitle>
            <DialogDescription>Saved in this video’s Documents collection. Copy it, download Markdown, or click a screenshot to return to that moment.</DialogDescription>
          </DialogHeader>
          <div className="max-h-[50vh] overflow-y-auto rounded-lg border border-line bg-surface-sunken/40 p-4">
            <DocumentText markdown={document.markdown} />
          </div>
          {document.screenshots.length > 0 && (
            <ul className="grid grid-cols-3 gap-2" aria-label="Screenshots">
              {document.screenshots.map((shot, index) => (
                <li key={`${shot.timestampMs}-${index}`}>
                  <button
                    type="button"
                    className="flex w-full flex-col gap-1 rounded-md border border-line p-1.5 text-left hover:bg-surface-hover"
                    onClick={() => {
                      onSeek(shot.timestampMs);
                      onClose();
                    }}
                  >
                    {shot.imageUrl !== null && <img src={shot.imageUrl} alt="" className="aspect-video w-full rounded-sm bg-surface-sunken object-cover" />}
                    <span className="truncate text-2xs text-fg-muted">{shot_label(shot)}</span>
                  </button>
                </li>
              ))}
            </ul>
          )}
          <DialogFooter>
            <Button variant="ghost" onClick={() => void copy_text(document.markdown).then((copied) => (copied ? toast.success('Document copied') : toast.error('Could not copy the document')))}>
              <Copy />
              Copy
            </Button>
            <Button variant="primary" onClick={() => onDownload(document)}>
              <Download />
              Download .md
            </Button>
          </DialogFooter>
        </DialogContent>
      )}
    </Dialog>
  );
}

const HEADING_CLASSES = { 1: 'text-base font-semibold', 2: 'text-sm font-semibold', 3: 'text-sm font-medium' } as const;

function DocumentText({ markdown }: { readonly markdown: string }) {
  return (
    <div className="flex flex-col gap-2 text-sm text-fg" data-document-text>
      {markdown_blocks(markdown).map((block, index) =>
        block.kind === 'heading' ? (
          <p key={index} className={HEADING_CLASSES[block.level]}>
            {block.text}
          </p>
        ) : block.kind === 'item' ? (
          <p key={index} className="flex gap-2 pl-1">
            <span className="shrink-0 text-fg-subtle tabular-nums">{block.marker}</span>
            <span>{block.text}</span>
          </p>
        ) : (
          <p key={index}>{block.text}</p>
        ),
      )}
    </div>
  );
}
