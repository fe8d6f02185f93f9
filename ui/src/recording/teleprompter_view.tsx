import { ListChecks, PencilLine, ScrollText, X } from 'lucide-react';
import { useEffect, useMemo, useState } from 'react';
import { cn } from '../common/ui/cn';
import { dragRegion } from '../common/ui/drag_region';
import { TeleprompterEditor } from './teleprompter_editor';
import { checklistItems, scriptLines } from '../edit_model/script/teleprompter_script';
import { TeleprompterScroller } from './teleprompter_scroller';
import { TELEPROMPTER_THEMES } from './teleprompter_settings';
import { takeRunning } from './teleprompter_take';
import { PANEL_BACKDROP, useTransparentPage } from '../common/transparent_page';
import { useTeleprompter } from './use_teleprompter';

const headerButton =
  'inline-flex h-7 items-center gap-1.5 rounded-md px-2 text-xs font-medium text-white/75 hover:bg-white/10 hover:text-white disabled:pointer-events-none disabled:opacity-40 [&_svg]:size-3.5';

/** The teleprompter window: a script reader that scrolls with the recording. */
export function TeleprompterView() {
  useTransparentPage(PANEL_BACKDROP);
  const { settings, setSettings, script, setScript, take, noteLines, toggleItem, close } = useTeleprompter();
  const [editing, setEditing] = useState(false);
  const [checklistOpen, setChecklistOpen] = useState(false);
  const [playing, setPlaying] = useState(false);
  const running = takeRunning(take);
  const blank = script.trim() === '';
  const showEditor = !running && (editing || blank);
  const lines = useMemo(() => scriptLines(script), [script]);
  const items = useMemo(() => checklistItems(script, settings.splitMode), [script, settings.splitMode]);
  const theme = TELEPROMPTER_THEMES[settings.theme];
  const [r, g, b] = theme.background;

  // Scrolling follows the recording: it plays from the start and pauses with it.
  useEffect(() => {
    if (take.status === 'recording') setPlaying(settings.scrollMode === 'auto');
    else setPlaying(false);
  }, [take.status, take.rewinds, settings.scrollMode]);

  return (
    <div data-view="TeleprompterView" className="fixed inset-0 p-1.5">
      <div
        className="flex h-full flex-col overflow-hidden rounded-xl shadow-hud ring-1 ring-white/15"
        style={{ background: `rgba(${r}, ${g}, ${b}, ${settings.opacity})` }}
      >
        <header {...dragRegion('deep')} className="flex h-10 shrink-0 items-center gap-1.5 bg-hud px-2.5 text-white">
          <ScrollText className="size-4 text-white/70" />
          <span className="text-sm font-semibold">Teleprompter</span>
          {take.status === 'recording' && <span className="rounded-full bg-hud-record px-2 py-0.5 text-2xs font-semibold">Recording</span>}
          {take.status === 'paused' && <span className="rounded-full bg-hud-paused px-2 py-0.5 text-2xs font-semibold text-black">Paused</span>}
          <span className="flex-1" />
          {!blank && (
            <button
              type="button"
              className={cn(headerButton, checklistOpen && 'bg-white/15 text-white')}
              title="Tick what you covered"
              aria-pressed={checklistOpen}
              onClick={() => setChecklistOpen(!checklistOpen)}
            >
              <ListChecks />
              Checklist
            </button>
          )}
          {showEditor ? (
            <button type="button" className={headerButton} disabled={blank} onClick={() => setEditing(false)}>
              Done
            </button>
          ) : (
            <button
              type="button"
              className={headerButton}
              disabled={running}
              title={running ? 'Stop recording to edit the script' : 'Edit the script and settings'}
              onClick={() => setEditing(true)}
            >
              <PencilLine />
              Script
            </button>
          )}
          <button type="button" className={cn(headerButton, 'px-1.5')} title="Close teleprompter" aria-label="Close teleprompter" onClick={() => void close()}>
            <X />
          </button>
        </header>
        <div className="flex min-h-0 flex-1">
          {showEditor ? (
            <TeleprompterEditor
              script={script}
              onScript={(text) => {
                // Writing into a blank script keeps the editor open until "Done".
                setEditing(true);
                setScript(text);
              }}
              settings={settings}
              onSettings={setSettings}
            />
          ) : blank ? (
            <p className="m-auto px-6 text-center text-sm text-white/60">No script for this recording. Stop recording to write one.</p>
          ) : (
            <TeleprompterScroller
              lines={lines}
              script={script}
              settings={settings}
              onSettings={setSettings}
              playing={playing}
              onPlayingChange={setPlaying}
              rewinds={take.rewinds}
              onLinesReached={noteLines}
            />
          )}
          {checklistOpen && !blank && (
            <aside className="flex w-56 shrink-0 flex-col overflow-y-auto border-l border-black/10 bg-white p-3 text-fg">
              <h2 className="mb-2 text-xs font-semibold text-fg-subtle">Tick what you covered</h2>
              <ul className="flex flex-col gap-1.5">
                {items.map((item) => (
                  <li key={item.key}>
                    <label className={cn('flex items-start gap-2 text-xs', item.kind === 'heading' && 'font-bold')}>
                      <input
                        type="checkbox"
                        className="mt-0.5 accent-primary"
                        checked={take.checked.includes(item.key)}
                        onChange={() => toggleItem(item.key)}
                      />
                      <span>{item.text}</span>
                    </label>
                  </li>
                ))}
              </ul>
            </aside>
          )}
        </div>
      </div>
    </div>
  );
}
