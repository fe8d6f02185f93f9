import { Copy, Crop, FilePlus2, ImageIcon, Redo2, ScanText, Undo2, Upload, X } from 'lucide-react';
import { type ReactNode, useState } from 'react';
import { Button } from '../../../common/ui/button';
import { cn } from '../../../common/ui/cn';
import { dragRegion } from '../../../common/ui/drag_region';
import { Input } from '../../../common/ui/field';
import { Popover, PopoverContent, PopoverTrigger } from '../../../common/ui/popover';
import { Segmented } from '../../../common/ui/segmented';
import { Spinner } from '../../../common/ui/spinner';
import { Tooltip } from '../../../common/ui/tooltip';
import { useWindowButtonsOverPage } from '../../../desktop/window_buttons';
import type { ScreenshotFormat } from '../render/render_screenshot';
import type { EditorActionId } from './editor_actions';
import { TOOLS, type ToolId } from './editor_tools';
import { BarDivider, ToolButton, with_shortcut } from './tool_button';
import { TOOL_ICONS } from './tool_icons';
import { window_keys } from '../../../common/platform_names';
import { useWindowServices } from '../../../desktop/window_context';

export interface TopBarProps {
  readonly chrome: 'web' | 'desktop';
  readonly tool: ToolId;
  readonly onTool: (tool: ToolId) => void;
  readonly cropping: boolean;
  readonly onCrop: () => void;
  readonly backgroundOpen: boolean;
  readonly onBackground: () => void;
  readonly canUndo: boolean;
  readonly canRedo: boolean;
  readonly onUndo: () => void;
  readonly onRedo: () => void;
  readonly available: ReadonlySet<EditorActionId>;
  readonly running: EditorActionId | null;
  readonly onRun: (action: EditorActionId) => void;
  readonly format: ScreenshotFormat;
  readonly name: string;
  readonly onName: (name: string) => void;
  readonly onFormat: (format: ScreenshotFormat) => void;
  readonly primary: { readonly id: EditorActionId; readonly label: string } | null;
  readonly headerExtra?: ReactNode;
  readonly onClose?: () => void;
}

const FORMAT_OPTIONS = [
  { value: 'png', label: 'PNG' },
  { value: 'jpeg', label: 'JPEG' },
] as const;

function SaveAsButton(props: TopBarProps) {
  const { os } = useWindowServices().platform;
  const [open, setOpen] = useState(false);
  const busy = props.running !== null;
  return (
    <Popover open={open} onOpenChange={setOpen}>
      <Tooltip content={with_shortcut('Save as…', window_keys('CmdOrCtrl+Shift+KeyS', os))} forDisabled={busy}>
        <PopoverTrigger asChild>
          <Button variant="ghost" size="icon-xs" disabled={busy} aria-label="Save as…" data-save-as-button>
            {props.running === 'save-as' ? <Spinner size="sm" /> : <FilePlus2 />}
          </Button>
        </PopoverTrigger>
      </Tooltip>
      <PopoverContent align="end" className="w-72" data-save-as>
        <form
          className="flex flex-col gap-3"
          onSubmit={(event) => {
            event.preventDefault();
            setOpen(false);
            props.onRun('save-as');
          }}
        >
          <label className="flex flex-col gap-1.5 text-xs font-medium text-fg-muted">
            Name
            <Input value={props.name} onChange={(event) => props.onName(event.target.value)} aria-label="Name" autoFocus />
          </label>
          <div className="flex flex-col gap-1.5">
            <span className="text-xs font-medium text-fg-muted">Format</span>
            <Segmented label="Format" options={FORMAT_OPTIONS} value={props.format} onChange={props.onFormat} />
          </div>
          <Button type="submit" variant="primary" size="sm" className="self-end">
            Save…
          </Button>
        </form>
      </PopoverContent>
    </Popover>
  );
}

/** The editor's top bar: crop, background, the tools, undo and redo, then the actions. */
export function EditorTopBar(props: TopBarProps) {
  const { os } = useWindowServices().platform;
  const buttonsOverPage = useWindowButtonsOverPage();
  const busy = props.running !== null;
  const has = (action: EditorActionId) => props.available.has(action);
  const action_button = (action: EditorActionId, title: string, icon: ReactNode, label?: string, shortcut?: string) => (
    <ToolButton title={title} shortcut={shortcut} disabled={busy} busy={props.running === action} onClick={() => props.onRun(action)} label={label}>
      {icon}
    </ToolButton>
  );
  return (
    <header
      {...(props.chrome === 'desktop' ? dragRegion('deep') : {})}
      className={cn('flex h-12 shrink-0 items-center gap-0.5 border-b border-line bg-surface pr-3', props.chrome === 'desktop' && buttonsOverPage ? 'pl-[84px]' : 'pl-3')}
    >
      <ToolButton title="Crop & resize" shortcut="C" pressed={props.cropping} onClick={props.onCrop}>
        <Crop />
      </ToolButton>
      <ToolButton title="Background" shortcut="G" pressed={props.backgroundOpen} onClick={props.onBackground}>
        <ImageIcon />
      </ToolButton>
      <BarDivider />
      {TOOLS.map((tool) => {
        const Icon = TOOL_ICONS[tool.id];
        return (
          <ToolButton key={tool.id} title={tool.label} shortcut={tool.key} pressed={!props.cropping && props.tool === tool.id} onClick={() => props.onTool(tool.id)}>
            <Icon />
          </ToolButton>
        );
      })}
      <BarDivider />
      <ToolButton title="Undo" shortcut={window_keys('CmdOrCtrl+KeyZ', os)} disabled={!props.canUndo} onClick={props.onUndo}>
        <Undo2 />
      </ToolButton>
      <ToolButton title="Redo" shortcut={window_keys('CmdOrCtrl+Shift+KeyZ', os)} disabled={!props.canRedo} onClick={props.onRedo}>
        <Redo2 />
      </ToolButton>
      <div className="min-w-4 flex-1 self-stretch" />
      <div className="flex items-center gap-0.5">
        {has('recognize-text') && action_button('recognize-text', 'Copy text', <ScanText />)}
        {has('copy') && action_button('copy', 'Copy', <Copy />, undefined, window_keys('CmdOrCtrl+KeyC', os))}
        {has('save') && (
          <Tooltip content={with_shortcut(`Save ${props.format.toUpperCase()}`, window_keys('CmdOrCtrl+KeyS', os))} forDisabled={busy}>
            <Button variant="outline" size="xs" disabled={busy} onClick={() => props.onRun('save')} data-save>
              {props.running === 'save' && <Spinner size="sm" />}
              Save {props.format === 'jpeg' ? 'JPEG' : 'PNG'}
            </Button>
          </Tooltip>
        )}
        {has('upload') && has('done') && action_button('upload', 'Upload to Vantorix', <Upload />)}
        {has('save-as') && <SaveAsButton {...props} />}
        {props.headerExtra}
        {props.primary && (
          <Button variant="primary" size="xs" className="px-3" disabled={busy} onClick={() => props.onRun(props.primary!.id)} data-primary>
            {props.running === props.primary.id && <Spinner size="sm" />}
            {props.primary.label}
          </Button>
        )}
        {props.chrome === 'web' && props.onClose && (
          <ToolButton title="Close" shortcut="Esc" onClick={props.onClose}>
            <X />
          </ToolButton>
        )}
      </div>
    </header>
  );
}
