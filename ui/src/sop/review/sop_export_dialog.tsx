import { FileCode2, FileText, FileType2, Globe, Package, Rows3 } from 'lucide-react';
import { type ReactNode, useState } from 'react';
import { error_text } from '../../common/error_text';
import { Button } from '../../common/ui/button';
import { Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle } from '../../common/ui/dialog';
import { Spinner } from '../../common/ui/spinner';
import { toast } from '../../common/ui/toast';
import { type ExportFormat, export_guide } from '../../common/guide/export/export_guide';
import type { ExportFacts } from '../../common/guide/export/guide_envelope';
import type { GuideDocument } from '../../common/guide/guide_types';
import { normalize_sop_document } from '../../common/guide/normalize_sop_document';

const EXPORT_FAILED = 'The guide could not be exported';

const CHOICES: readonly { readonly format: ExportFormat; readonly title: string; readonly body: string; readonly icon: ReactNode }[] = [
  { format: 'markdown', title: 'Markdown', body: 'A README with the screenshots, zipped, for docs and repositories.', icon: <FileText /> },
  { format: 'html-single', title: 'Web page', body: 'One HTML file with every screenshot inside it.', icon: <FileCode2 /> },
  { format: 'html-site', title: 'Web site', body: 'A small site with its images, zipped, to host anywhere.', icon: <Globe /> },
  { format: 'docx', title: 'Word document', body: 'The steps and screenshots as a .docx file.', icon: <FileType2 /> },
  { format: 'confluence', title: 'Confluence page', body: 'The storage format, with the screenshots as attachments.', icon: <Rows3 /> },
  { format: 'json', title: 'Vantorix guide file', body: 'The whole guide and its images, to import again.', icon: <Package /> },
];

/** A local draft's uid for its envelope: its UUID as 32 lower-case hexadecimal digits. */
export function draft_uid(draftId: string): string {
  const digits = draftId.toLowerCase().replace(/^urn:uuid:/, '').replace(/[{}-]/g, '');
  return /^[0-9a-f]{32}$/.test(digits) ? digits : crypto.randomUUID().replaceAll('-', '');
}

export interface SopExportDialogProps {
  readonly document: GuideDocument;
  readonly facts: Omit<ExportFacts, 'now'>;
  readonly loadImage: (assetId: string) => Promise<Blob | null>;
  /** Saves the file where the user chooses; resolves with its path, or null when the choice was cancelled. */
  readonly save: (file: Blob, fileName: string) => Promise<unknown>;
  readonly onClose: () => void;
}

/** Exports the guide in one of the formats that come back or stand alone, saved where the user picks. */
export function SopExportDialog({ document, facts, loadImage, save, onClose }: SopExportDialogProps) {
  const [running, setRunning] = useState<ExportFormat | null>(null);
  const run = async (format: ExportFormat) => {
    setRunning(format);
    try {
      const file = await export_guide(format, normalize_sop_document(document) ?? document, { ...facts, now: new Date() }, loadImage);
      const saved = await save(new Blob([file.bytes], { type: file.type }), file.fileName);
      if (typeof saved === 'string') {
        toast.success(`Exported ${file.fileName}`);
        onClose();
      }
    } catch (error) {
      toast.error(EXPORT_FAILED, { description: error_text(error, '') || undefined });
    } finally {
      setRunning(null);
    }
  };
  return (
    <Dialog open onOpenChange={(open) => !open && running === null && onClose()}>
      <DialogContent className="max-w-md" data-sop-export>
        <DialogHeader>
          <DialogTitle>Export the guide</DialogTitle>
          <DialogDescription>Choose a format; the file is saved where you pick.</DialogDescription>
        </DialogHeader>
        <div className="flex flex-col gap-2">
          {CHOICES.map((choice) => (
            <Button key={choice.format} variant="outline" className="h-auto justify-start gap-3 py-3 text-left" disabled={running !== null} onClick={() => void run(choice.format)}>
              {running === choice.format ? <Spinner /> : choice.icon}
              <span className="flex flex-col items-start">
                <span className="font-medium">{choice.title}</span>
                <span className="whitespace-normal text-xs font-normal text-fg-subtle">{choice.body}</span>
              </span>
            </Button>
          ))}
        </div>
      </DialogContent>
    </Dialog>
  );
}
