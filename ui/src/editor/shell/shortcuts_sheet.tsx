import { Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle } from '../../common/ui/dialog';
import { Kbd } from '../../common/ui/kbd';
import { TOOLS, type ToolId } from './editor_tools';
import { window_keys } from '../../common/platform_names';
import { useWindowServices } from '../../desktop/window_context';

interface Shortcut {
  /** Accelerator texts of the page's own keys, or a gesture ("Drag") shown as it stands. */
  readonly keys: readonly string[];
  readonly action: string;
}

const PLAYBACK: readonly Shortcut[] = [
  { keys: ['Space'], action: 'Play or pause' },
  { keys: ['K'], action: 'Play or pause' },
  { keys: ['←', '→'], action: 'Move the playhead 1 s' },
  { keys: ['Shift+ArrowLeft', 'Shift+ArrowRight'], action: 'Move the playhead 5 s' },
];
const EDITING: readonly Shortcut[] = [
  { keys: ['CmdOrCtrl+KeyZ'], action: 'Undo' },
  { keys: ['CmdOrCtrl+Shift+KeyZ', 'Ctrl+KeyY'], action: 'Redo' },
  { keys: ['CmdOrCtrl+KeyS'], action: 'Save now' },
  { keys: ['Delete'], action: 'Delete the selection' },
  { keys: ['Escape'], action: 'Back to Select' },
];
const CANVAS: readonly Shortcut[] = [
  { keys: ['CmdOrCtrl+Plus'], action: 'Zoom in' },
  { keys: ['CmdOrCtrl+Minus'], action: 'Zoom out' },
  { keys: ['CmdOrCtrl+Digit0'], action: 'Fit' },
];
const MENUS: readonly Shortcut[] = [{ keys: ['?'], action: 'Keyboard shortcuts' }];
const OVERLAY_TRACKS: readonly Shortcut[] = [
  { keys: ['Alt+ArrowUp', 'Alt+ArrowDown'], action: 'Move the selected item to the track above · below' },
  { keys: ['Alt+ArrowLeft', 'Alt+ArrowRight'], action: 'Nudge the selected item 0.1 s' },
  { keys: ['Alt+Shift+ArrowLeft', 'Alt+Shift+ArrowRight'], action: 'Nudge the selected item 1 s' },
  { keys: ['Delete'], action: 'Delete the selected item' },
  { keys: ['Double-click'], action: 'Rename a track' },
  { keys: ['Drag'], action: 'Reorder tracks (higher is in front)' },
];
// The tools whose items are made by dragging on the timeline when drag-create is on.
const TIMELINE_TOOLS: ReadonlySet<ToolId> = new Set(['cut', 'text', 'zoom', 'objects', 'interactions']);

function Group({ title, shortcuts, wide = false }: { readonly title: string; readonly shortcuts: readonly Shortcut[]; readonly wide?: boolean }) {
  const { platform } = useWindowServices();
  return (
    <section className={wide ? 'col-span-2 flex flex-col gap-1.5' : 'flex flex-col gap-1.5'} data-shortcut-group={title}>
      <h3 className="text-xs font-semibold tracking-wide text-fg-subtle uppercase">{title}</h3>
      {shortcuts.map((shortcut) => (
        <div key={`${shortcut.action}${shortcut.keys.join()}`} className="flex items-center justify-between gap-3 text-sm">
          <span className="text-fg-muted">{shortcut.action}</span>
          <span className="flex shrink-0 gap-1">
            {shortcut.keys.map((key) => (
              <Kbd key={key}>{window_keys(key, platform.os)}</Kbd>
            ))}
          </span>
        </div>
      ))}
    </section>
  );
}

export interface ShortcutsSheetProps {
  readonly open: boolean;
  readonly onOpenChange: (open: boolean) => void;
  readonly tools: readonly ToolId[];
  readonly dragCreate: boolean;
  readonly overlayTracks: boolean;
}

/** "Keyboard shortcuts": every key of the editor, by group. */
export function ShortcutsSheet({ open, onOpenChange, tools, dragCreate, overlayTracks }: ShortcutsSheetProps) {
  const offered = TOOLS.filter((tool) => tools.includes(tool.id));
  const toolRow = (tool: (typeof TOOLS)[number]) => ({ keys: [tool.key.toUpperCase()], action: tool.label });
  const timeline = dragCreate ? offered.filter((tool) => TIMELINE_TOOLS.has(tool.id)) : [];
  const plain = offered.filter((tool) => !timeline.includes(tool));
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent className="w-190" closeLabel="Close" aria-describedby={undefined}>
        <DialogHeader>
          <DialogTitle>Keyboard shortcuts</DialogTitle>
          <DialogDescription>Move quickly through the editor. Shortcuts pause while you type in a field.</DialogDescription>
        </DialogHeader>
        <div className="grid max-h-[60vh] grid-cols-2 gap-x-8 gap-y-5 overflow-y-auto pr-1">
          <Group title="Playback" shortcuts={PLAYBACK} />
          <Group title="Editing" shortcuts={EDITING} />
          <Group title="Tools" shortcuts={plain.map(toolRow)} />
          {timeline.length > 0 && <Group title="Timeline tools" shortcuts={timeline.map(toolRow)} />}
          <Group title="Canvas view" shortcuts={CANVAS} />
          <Group title="Menus and Insert" shortcuts={MENUS} />
          {overlayTracks && <Group title="Overlay tracks" shortcuts={OVERLAY_TRACKS} wide />}
        </div>
      </DialogContent>
    </Dialog>
  );
}
