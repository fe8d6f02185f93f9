import { ClipboardCopy, FileCode2, FileText, FileType2, Globe, GraduationCap, Package, Printer, Rows3 } from 'lucide-react';
import { type ReactNode, useState } from 'react';
import { error_text } from '../../common/error_text';
import { Button } from '../../common/ui/button';
import { Checkbox } from '../../common/ui/checkbox';
import { Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle } from '../../common/ui/dialog';
import { Segmented } from '../../common/ui/segmented';
import { Spinner } from '../../common/ui/spinner';
import { toast } from '../../common/ui/toast';
import { clipboard_guide } from '../../common/guide/export/clipboard_export';
import { type ExportFormat, type ExportOptions, export_guide } from '../../common/guide/export/export_guide';
import type { ImageLoader } from '../../common/guide/export/export_images';
import type { ExportFacts } from '../../common/guide/export/guide_envelope';
import { print_guide } from '../../common/guide/export/print_page';
import type { GuideDocument } from '../../common/guide/guide_types';
import { normalize_sop_document } from '../../common/guide/normalize_sop_document';
import { copy_rich_text } from './copy_rich_text';
import { print_in_page } from './print_in_page';
import type { SopEditorHandle } from './sop_editor_backend';

export const EXPORT_FAILED = 'The guide could not be exported';
export const COPIED = 'Copied the guide: paste it into a document or an email';

type DialogFormat = ExportFormat | 'pdf' | 'rich-html';

const CHOICES: readonly { readonly format: DialogFormat; readonly title: string; readonly body: string; readonly icon: ReactNode }[] = [
  { format: 'markdown', title: 'Markdown', body: 'A README with the screenshots, zipped, for docs and repositories.', icon: <FileText /> },
  { format: 'pdf', title: 'PDF', body: 'Printed from this window: choose "Save as PDF" as the printer.', icon: <Printer /> },
  { format: 'html-single', title: 'Web page', body: 'One HTML file with every screenshot inside it.', icon: <FileCode2 /> },
  { format: 'html-site', title: 'Web site', body: 'A small site with its images, zipped, to host anywhere.', icon: <Globe /> },
  { format: 'docx', title: 'Word document', body: 'The steps and screenshots as a .docx file.', icon: <FileType2 /> },
  { format: 'confluence', title: 'Confluence page', body: 'The storage format, with the screenshots as attachments.', icon: <Rows3 /> },
  { format: 'rich-html', title: 'Copy for pasting', body: 'The steps with their screenshots on the clipboard, for documents and email.', icon: <ClipboardCopy /> },
  { format: 'kivvel', title: 'Kivvel course', body: 'The course record for the Kivvel learning platform.', icon: <GraduationCap /> },
  { format: 'json', title: 'Vantorix guide file', body: 'The whole guide and its images, to import again.', icon: <Package /> },
];

/** One guide as an export takes it: its document and facts, and where its images come from. */
export interface ExportSource {
  readonly document: GuideDocument;
  readonly facts: Omit<ExportFacts, 'now'>;
  readonly loadImage: ImageLoader;
  readonly options?: ExportOptions;
}

/** Which guide an export is made of: the draft as edited, or the version viewers see. */
export type ExportedVersion = 'draft' | 'live';

/** A local draft's uid for its envelope: its UUID as 32 lower-case hexadecimal digits. */
export function draft_uid(draftId: string): string {
  const digits = draftId.toLowerCase().replace(/^urn:uuid:/, '').replace(/[{}-]/g, '');
  return /^[0-9a-f]{32}$/.test(digits) ? digits : crypto.randomUUID().replaceAll('-', '');
}

/** A draft on this computer as the export dialog loads it: its pending edits saved first. */
export function local_export_source(handle: SopEditorHandle, draftId: string, loadImage: ImageLoader): () => Promise<ExportSource> {
  return async () => {
    await handle.flush();
    return { document: handle.doc, facts: { uid: draft_uid(draftId), revision: handle.getRevision(), publishedVersion: null }, loadImage };
  };
}

export interface SopExportDialogProps {
  /** The guide's live version, and whether the draft holds changes not published. */
  readonly owner: { readonly liveVersion: number | null; readonly unpublishedChanges: boolean };
  readonly load: (version: ExportedVersion) => Promise<ExportSource>;
  /** Saves the file where the user chooses; resolves with its path, or null when the choice was cancelled. */
  readonly save: (file: Blob, fileName: string) => Promise<unknown>;
  readonly onClose: () => void;
}

/** Exports the guide in one of its formats: a file saved where the user picks, a print, or the clipboard. */
export function SopExportDialog({ owner, load, save, onClose }: SopExportDialogProps) {
  const [running, setRunning] = useState<DialogFormat | null>(null);
  const [version, setVersion] = useState<ExportedVersion>(owner.liveVersion !== null && !owner.unpublishedChanges ? 'live' : 'draft');
  const [compact, setCompact] = useState(false);
  const run = async (format: DialogFormat) => {
    setRunning(format);
    try {
      const source = await load(version);
      const document = normalize_sop_document(source.document) ?? source.document;
      if (format === 'pdf') {
        const job = await print_guide(document, source.facts.publishedVersion, source.loadImage, compact);
        await print_in_page(job);
        onClose();
      } else if (format === 'rich-html') {
        await copy_rich_text(await clipboard_guide(document, source.loadImage));
        toast.success(COPIED);
        onClose();
      } else {
        const file = await export_guide(format, document, { ...source.facts, now: new Date() }, source.loadImage, source.options);
        const saved = await save(new Blob([file.bytes], { type: file.type }), file.fileName);
        if (typeof saved === 'string') {
          toast.success(`Exported ${file.fileName}`);
          onClose();
        }
      }
    } catch (error) {
      toast.error(EXPORT_FAILED, { description: error_text(error, '') || undefined });
    } finally {
      setRunning(null);
    }
  };
  return (
    <Dialog open onOpenChange={(open) => !open && running === null && onClose()}>
      <DialogContent className="max-w-2xl" data-sop-export>
        <DialogHeader>
          <DialogTitle>Export the guide</DialogTitle>
          <DialogDescription>Choose a format; files are saved where you pick.</DialogDescription>
        </DialogHeader>
        {owner.liveVersion !== null && (
          <Segmented
            label="Version to export"
            value={version}
            onChange={(value) => setVersion(value)}
            options={[
              { value: 'draft', label: owner.unpublishedChanges ? 'Draft (unpublished changes)' : 'Draft' },
              { value: 'live', label: `Live version v${owner.liveVersion}` },
            ]}
          />
        )}
        <div className="grid max-h-[70vh] grid-cols-2 gap-2 overflow-y-auto">
          {CHOICES.map((choice) => (
            <Button
              key={choice.format}
              variant="outline"
              className="h-auto justify-start gap-3 py-2.5 text-left"
              disabled={running !== null}
              data-format={choice.format}
              onClick={() => void run(choice.format)}
            >
              {running === choice.format ? <Spinner /> : choice.icon}
              <span className="flex flex-col items-start">
                <span className="font-medium">{choice.title}</span>
                <span className="whitespace-normal text-xs font-normal text-fg-subtle">{choice.body}</span>
              </span>
            </Button>
          ))}
        </div>
        <Checkbox checked={compact} onCheckedChange={setCompact} label="Compact PDF (smaller screenshots, fewer pages)" />
      </DialogContent>
    </Dialog>
  );
}
