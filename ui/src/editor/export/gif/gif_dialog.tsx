import { FolderOpen } from 'lucide-react';
import type { ReactNode } from 'react';
import { Button } from '../../../common/ui/button';
import { Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from '../../../common/ui/dialog';
import { Field, Input } from '../../../common/ui/field';
import { Segmented } from '../../../common/ui/segmented';
import type { ExportDestinations } from '../destinations/export_destinations';
import { gif_footer, GIF_INTRO, GIF_KEEP_OPEN, GIF_LONG_NOTE, GIF_TITLE, seconds_field } from './gif_dialog_model';
import { GIF_FRAME_RATES, GIF_LONG_MS, GIF_WIDTHS, type GifLoop } from '../../../render/gif/gif_settings';
import { useGifExport, type GifExportHost } from './use_gif_export';

const FIRST_PLAY_COUNT = 3;

function Row({ label, children }: { readonly label: string; readonly children: ReactNode }) {
  return (
    <>
      <span className="text-xs font-medium text-fg-muted">{label}</span>
      <div className="flex min-w-0 items-center gap-2">{children}</div>
    </>
  );
}

function loop_choice(loop: GifLoop): 'forever' | 'once' | 'times' {
  return typeof loop === 'number' ? 'times' : loop;
}

/** "Export GIF": the edit or a part of it as an animated GIF in the project's exports folder. */
export function GifDialog({ host, destinations, onClose }: { readonly host: GifExportHost; readonly destinations: ExportDestinations; readonly onClose: () => void }) {
  const model = useGifExport(host);
  const { settings, setSettings, run } = model;
  const working = run.kind === 'working';
  const rangeError = 'error' in model.range ? model.range.error : null;
  const partLength = 'error' in model.range ? 0 : model.range.lengthMs;
  const blocked = !model.support.supported ? model.support.reason : rangeError;
  const close = (open: boolean) => {
    if (!open && !working) onClose();
  };
  return (
    <Dialog open onOpenChange={close}>
      <DialogContent className="w-140" data-gif-dialog closeLabel={working ? undefined : 'Close'} onEscapeKeyDown={(event) => working && event.preventDefault()} onPointerDownOutside={(event) => working && event.preventDefault()}>
        <DialogHeader>
          <DialogTitle>{GIF_TITLE}</DialogTitle>
          <DialogDescription>{GIF_INTRO}</DialogDescription>
        </DialogHeader>
        <div className="flex flex-col gap-3">
          <Segmented
            label="Range"
            value={model.mode}
            onChange={model.setMode}
            options={[
              { value: 'whole', label: `Whole video (${seconds_field(model.lengthMs)}s)`, disabled: working },
              { value: 'part', label: 'Part', disabled: working },
            ]}
            className="shrink-0 self-start"
            wrap
          />
          {model.mode === 'part' && (
            <div className="grid grid-cols-2 gap-3">
              <Field label="From">
                <Input inputMode="decimal" value={model.from} disabled={working} onChange={(event) => model.setFrom(event.target.value)} data-gif-from />
              </Field>
              <Field label="To">
                <Input inputMode="decimal" value={model.to} disabled={working} onChange={(event) => model.setTo(event.target.value)} data-gif-to />
              </Field>
            </div>
          )}
          {rangeError !== null ? (
            <p className="text-xs text-danger" data-gif-range-error>
              {rangeError}
            </p>
          ) : (
            partLength > GIF_LONG_MS && <p className="rounded-md bg-warning-soft px-3 py-2 text-xs text-warning-soft-fg">{GIF_LONG_NOTE}</p>
          )}
        </div>
        <div className="grid grid-cols-[80px_1fr] items-center gap-x-4 gap-y-3 rounded-lg border border-line bg-surface-sunken/40 p-4">
          <Row label="Frame rate">
            <Segmented
              className="shrink-0"
              wrap
              label="Frame rate"
              value={String(settings.fps)}
              onChange={(fps) => setSettings({ fps: Number(fps) })}
              options={GIF_FRAME_RATES.map((fps) => ({ value: String(fps), label: `${fps} fps`, disabled: working }))}
            />
          </Row>
          <Row label="Width">
            <Segmented
              className="shrink-0"
              wrap
              label="Width"
              value={String(settings.maxWidth)}
              onChange={(width) => setSettings({ maxWidth: Number(width) })}
              options={GIF_WIDTHS.map((width) => ({ value: String(width), label: `${width} px`, disabled: working }))}
            />
          </Row>
          <Row label="Loop">
            <Segmented
              className="shrink-0"
              wrap
              label="Loop"
              value={loop_choice(settings.loop)}
              onChange={(choice) => setSettings({ loop: choice === 'times' ? (typeof settings.loop === 'number' ? settings.loop : FIRST_PLAY_COUNT) : choice })}
              options={[
                { value: 'forever', label: 'Forever', disabled: working },
                { value: 'once', label: 'Once', disabled: working },
                { value: 'times', label: 'Times…', disabled: working },
              ]}
            />
            {typeof settings.loop === 'number' && (
              <Input
                aria-label="Play count"
                type="number"
                min={1}
                max={100}
                className="h-8 w-18"
                value={settings.loop}
                disabled={working}
                onChange={(event) => setSettings({ loop: Math.min(100, Math.max(1, Math.round(Number(event.target.value) || 1))) })}
              />
            )}
          </Row>
          <Row label="Quality">
            <Segmented
              className="shrink-0"
              wrap
              label="Quality"
              value={settings.quality}
              onChange={(quality) => setSettings({ quality })}
              options={[
                { value: 'best', label: 'Best', disabled: working },
                { value: 'smaller', label: 'Smaller file', disabled: working },
              ]}
            />
          </Row>
        </div>
        {run.kind === 'working' && (
          <div className="flex flex-col gap-1.5" data-gif-progress>
            <div className="flex justify-between text-xs text-fg-muted">
              <span>{run.phase}</span>
              <span>{Math.round(run.progress * 100)}%</span>
            </div>
            <div className="h-1.5 overflow-hidden rounded-full bg-surface-sunken" role="progressbar" aria-valuenow={Math.round(run.progress * 100)}>
              <div className="h-full rounded-full bg-primary transition-[width]" style={{ width: `${Math.round(run.progress * 100)}%` }} />
            </div>
          </div>
        )}
        {run.kind === 'done' && (
          <div className="flex items-center justify-between gap-3 rounded-md bg-success-soft px-3 py-2" data-gif-done>
            <span className="text-sm font-medium text-success-soft-fg">{run.text}</span>
            <Button size="xs" variant="ghost" onClick={() => destinations.folder.reveal(run.path)}>
              <FolderOpen />
              Show folder
            </Button>
          </div>
        )}
        {run.kind === 'failed' && (
          <p className="rounded-md bg-danger-soft px-3 py-2 text-xs text-danger" data-gif-failed>
            {run.message}
          </p>
        )}
        {blocked !== null && rangeError === null && <p className="text-xs text-danger">{blocked}</p>}
        <div className="flex items-center justify-between gap-3 border-t border-line pt-4">
          <span className="text-xs text-fg-subtle" data-gif-footer>
            {working ? GIF_KEEP_OPEN : gif_footer(partLength, settings.fps, settings.maxWidth, destinations.folder.label)}
          </span>
          <DialogFooter>
            {working ? (
              <Button onClick={model.cancel}>Cancel</Button>
            ) : (
              <Button onClick={onClose}>Close</Button>
            )}
            <Button variant="primary" disabled={working || blocked !== null} onClick={() => void model.start()} data-gif-start>
              {GIF_TITLE}
            </Button>
          </DialogFooter>
        </div>
      </DialogContent>
    </Dialog>
  );
}
