import { openable_link } from '../../../common/openable_link';
import { Button } from '../../../common/ui/button';
import { Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from '../../../common/ui/dialog';
import { size_text } from './export_jobs';
import { CLOSE_DETAIL, CLOSE_QUESTION, KEEP_OPEN, progress_title } from './export_texts';
import type { ExportPageModel } from './use_export_page';
import { PLACES } from '../../../common/platform_names';

function state_text(kind: string, position: number, running: number, progress: number, label: string): string {
  if (kind === 'running') return `${label !== '' ? label : 'Rendering'} ${Math.round(progress * 100)}%`;
  if (kind === 'queued') return running >= 0 && position === running + 1 ? 'Queued · next' : `Queued · ${Math.max(1, position - running)} in line`;
  if (kind === 'done') return 'Done';
  if (kind === 'failed') return 'Failed';
  return 'Canceled';
}

/** The export's progress: every file with its state, and the question when the window is closed mid-run. */
export function ProgressWindow({ model, destinationText }: { readonly model: ExportPageModel; readonly destinationText: string }) {
  const { items, busy, queue } = model;
  const total = items.length;
  const done = items.filter((item) => item.state.kind === 'done').length;
  const failed = items.filter((item) => item.state.kind === 'failed').length;
  const running = items.findIndex((item) => item.state.kind === 'running');
  const lastSaved = [...items].reverse().find((item) => item.state.kind === 'done');
  const title = progress_title({ busy, total, position: running >= 0 ? running + 1 : done + failed, done, failed });
  const overall = queue.overallProgress();
  return (
    <Dialog open={model.progressOpen} onOpenChange={model.setProgressOpen}>
      <DialogContent
        className="w-140"
        data-export-progress
        // The window itself takes the focus, not its first button: that is a file's Cancel, and a
        // Space or Enter typed while the export runs would stop it.
        onOpenAutoFocus={(event) => {
          event.preventDefault();
          if (event.currentTarget instanceof HTMLElement) event.currentTarget.focus();
        }}
        onEscapeKeyDown={(event) => busy && event.preventDefault()}
        onPointerDownOutside={(event) => busy && event.preventDefault()}
      >
        {model.closeAsked ? (
          <>
            <DialogHeader>
              <DialogTitle>{CLOSE_QUESTION}</DialogTitle>
              <DialogDescription>{CLOSE_DETAIL}</DialogDescription>
            </DialogHeader>
            <DialogFooter>
              <Button onClick={model.keepExporting}>Keep exporting</Button>
              <Button variant="danger" onClick={() => void model.stopAndClose()}>
                Stop export and close
              </Button>
            </DialogFooter>
          </>
        ) : (
          <>
            <DialogHeader>
              <DialogTitle>{title}</DialogTitle>
              <DialogDescription>{busy ? 'Files render one after another.' : done > 0 ? destinationText : 'Here is everything this export made.'}</DialogDescription>
            </DialogHeader>
            {busy && <p className="rounded-md bg-warning-soft px-3 py-2 text-xs text-warning-soft-fg">{KEEP_OPEN}</p>}
            <div className="h-1.5 overflow-hidden rounded-full bg-surface-sunken" role="progressbar" aria-valuenow={Math.round(overall * 100)}>
              <div className="h-full rounded-full bg-primary transition-[width]" style={{ width: `${Math.round(overall * 100)}%` }} />
            </div>
            <ul className="flex max-h-80 flex-col divide-y divide-line overflow-y-auto rounded-lg border border-line">
              {items.map((item, index) => {
                const progress = item.state.kind === 'running' ? item.state.progress : 0;
                const label = item.state.kind === 'running' ? item.state.label : '';
                return (
                  <li key={item.id} className="flex items-center gap-3 px-3 py-2.5" data-export-item={item.id} data-state={item.state.kind}>
                    <div className="flex min-w-0 flex-1 flex-col gap-0.5">
                      <span className="truncate text-sm font-medium text-fg">{item.job.label}</span>
                      <span className="truncate text-xs text-fg-subtle">
                        {item.state.kind === 'done'
                          ? `${item.state.result.fileName} · ${size_text(item.state.result.blob.size)}${item.state.result.note !== null ? ` · ${item.state.result.note}` : ''}`
                          : item.state.kind === 'failed'
                            ? item.state.error
                            : state_text(item.state.kind, index, running, progress, label)}
                      </span>
                    </div>
                    {(item.state.kind === 'queued' || item.state.kind === 'running') && (
                      <Button size="xs" variant="ghost" onClick={() => queue.cancel(item.id)}>
                        Cancel
                      </Button>
                    )}
                    {(item.state.kind === 'failed' || item.state.kind === 'canceled') && (
                      <Button size="xs" onClick={() => queue.retry(item.id)}>
                        Retry
                      </Button>
                    )}
                    {item.state.kind === 'done' && openable_link(item.state.result.link) !== null && (
                      <Button size="xs" onClick={() => model.openLink(item.state.kind === 'done' ? item.state.result.link : null)}>
                        Open
                      </Button>
                    )}
                    {item.state.kind === 'done' && (
                      <Button size="xs" variant="ghost" onClick={() => model.reveal(item.state.kind === 'done' ? item.state.result.savedPath : null)}>
                        {PLACES.show_in_folder}
                      </Button>
                    )}
                  </li>
                );
              })}
            </ul>
            <div className="flex items-center justify-between gap-3">
              <span className="text-xs text-fg-subtle">
                {done} done{failed > 0 ? ` · ${failed} failed` : ''}
              </span>
              <div className="flex gap-2">
                {busy ? (
                  <Button variant="danger" onClick={() => queue.cancelAll()}>
                    {total > 1 ? 'Cancel all' : 'Cancel'}
                  </Button>
                ) : (
                  <>
                    {lastSaved !== undefined && lastSaved.state.kind === 'done' && (
                      <Button onClick={() => model.reveal(lastSaved.state.kind === 'done' ? lastSaved.state.result.savedPath : null)}>{PLACES.show_in_folder}</Button>
                    )}
                    {failed > 0 && <Button onClick={() => queue.retryFailed()}>Retry failed</Button>}
                    <Button variant="primary" onClick={() => model.setProgressOpen(false)}>
                      Done
                    </Button>
                  </>
                )}
              </div>
            </div>
          </>
        )}
      </DialogContent>
    </Dialog>
  );
}
