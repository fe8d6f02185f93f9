import { FileVideo, Webcam, X } from 'lucide-react';
import { useState } from 'react';
import { error_text } from '../common/error_text';
import { type ProjectEntry, read_project_entry } from '../common/project/project_entry';
import { Button } from '../common/ui/button';
import { Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle } from '../common/ui/dialog';
import { Field, Input } from '../common/ui/field';
import { Spinner } from '../common/ui/spinner';
import { Tabs } from '../common/ui/tabs';
import { toast } from '../common/ui/toast';
import { useWindowServices } from '../desktop/window_context';
import { CloudImportTab } from './cloud_import_tab';
import { DEFAULT_IMPORT_TITLE, IMPORT_FAILED, type ImportChoice, path_stem } from './import_choice';
import { PLACES } from '../common/platform_names';

function fileName(path: string): string {
  return path.split(/[/\\]/).pop() ?? path;
}

function FileRow({ label, optional, path, empty, chooseLabel, onChoose, onRemove }: {
  readonly label: string;
  readonly optional?: boolean;
  readonly path: string;
  readonly empty: string;
  readonly chooseLabel: string;
  readonly onChoose: () => void;
  readonly onRemove?: (() => void) | undefined;
}) {
  const Icon = optional === true ? Webcam : FileVideo;
  return (
    <div className="flex flex-col gap-1.5">
      <span className="text-sm font-medium text-fg">
        {label} {optional === true && <span className="font-normal text-fg-subtle">(optional)</span>}
      </span>
      <div className="flex items-center gap-3 rounded-md border border-line bg-surface-sunken px-3 py-2">
        <Icon className="size-4 shrink-0 text-fg-subtle" aria-hidden />
        <span className={path === '' ? 'min-w-0 flex-1 truncate text-fg-subtle' : 'min-w-0 flex-1 truncate text-fg'}>{path === '' ? empty : fileName(path)}</span>
        {onRemove !== undefined && path !== '' && (
          <Button variant="ghost" size="icon-xs" aria-label="Remove the camera layer" onClick={onRemove}>
            <X />
          </Button>
        )}
        <Button size="xs" onClick={onChoose}>
          {chooseLabel}
        </Button>
      </div>
    </div>
  );
}

/** "From this computer": the video, an optional camera layer and the title, then `import_video`. */
function FromThisMac({ initial, onImported }: { readonly initial: ImportChoice | null; readonly onImported: (entry: ProjectEntry) => void }) {
  const { desktop_api } = useWindowServices();
  const [path, setPath] = useState(initial?.path ?? '');
  const [cameraPath, setCameraPath] = useState(initial?.cameraPath ?? '');
  const [title, setTitle] = useState(initial === null ? '' : path_stem(initial.path));
  const [busy, setBusy] = useState(false);

  const pick = (prompt: string, take: (chosen: string) => void) => {
    desktop_api.pickVideoFile(prompt).then(
      (chosen) => {
        if (typeof chosen === 'string' && chosen !== '') take(chosen);
      },
      (error: unknown) => toast.error(error_text(error)),
    );
  };
  const chooseVideo = () =>
    pick('Choose a video to import', (chosen) => {
      if (title.trim() === '' || (path !== '' && title === path_stem(path))) setTitle(path_stem(chosen));
      setPath(chosen);
    });
  const start = () => {
    setBusy(true);
    const wanted = title.trim();
    desktop_api.importVideo({ path, cameraPath: cameraPath === '' ? null : cameraPath, title: wanted === '' ? null : wanted }).then(
      (reply) => {
        setBusy(false);
        const entry = read_project_entry(reply);
        if (entry !== null) onImported(entry);
      },
      (error: unknown) => {
        setBusy(false);
        toast.error(error_text(error, IMPORT_FAILED));
      },
    );
  };

  return (
    <div className="flex flex-col gap-4">
      <FileRow label="Video" path={path} empty="MP4, MOV or WebM" chooseLabel="Choose…" onChoose={chooseVideo} />
      <FileRow
        label="Camera layer"
        optional
        path={cameraPath}
        empty="A separate webcam video recorded at the same time"
        chooseLabel="Add"
        onChoose={() => pick('Choose the camera layer', setCameraPath)}
        onRemove={() => setCameraPath('')}
      />
      <Field label="Title">
        <Input value={title} placeholder={DEFAULT_IMPORT_TITLE} maxLength={200} onChange={(event) => setTitle(event.target.value)} />
      </Field>
      <p className="text-xs text-fg-subtle">The video is copied into your Vantorix library; the original stays where it is. You can also drop video files on the library.</p>
      <div className="flex justify-end">
        <Button variant="primary" disabled={path === '' || busy} onClick={start}>
          {busy && <Spinner size="sm" />}
          Import
        </Button>
      </div>
    </div>
  );
}

/** "Import a video": from a file of this computer, or from the user's Vantorix library. */
export function ImportDialog({ initial, onClose, onImported }: { readonly initial: ImportChoice | null; readonly onClose: () => void; readonly onImported: (entry: ProjectEntry) => void }) {
  const [tab, setTab] = useState<'mac' | 'cloud'>('mac');
  return (
    <Dialog open onOpenChange={(open) => !open && onClose()}>
      <DialogContent closeLabel="Close" className="w-130">
        <DialogHeader>
          <DialogTitle>Import a video</DialogTitle>
          <DialogDescription>It opens in the editor like a recording made here, and can be transcribed on {PLACES.this_computer}.</DialogDescription>
        </DialogHeader>
        <div className="border-b border-line">
          <Tabs label="Import from" tabs={[{ id: 'mac', label: `From ${PLACES.this_computer}` }, { id: 'cloud', label: 'From Vantorix' }]} value={tab} onChange={setTab} />
        </div>
        {tab === 'mac' ? <FromThisMac initial={initial} onImported={onImported} /> : <CloudImportTab onImported={onImported} />}
      </DialogContent>
    </Dialog>
  );
}
