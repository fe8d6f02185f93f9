import { BookmarkPlus, Bug, ChevronDown, Download, Ellipsis, FileText, FileVideo, FolderOpen, Images, Keyboard, LayoutTemplate, LoaderCircle, Redo2, Settings, Shapes, Smartphone, Square, Undo2, CloudUpload, WandSparkles } from 'lucide-react';
import type { ReactNode } from 'react';
import { CopyIdButton } from '../../common/copy_id_button';
import type { ProjectEntry } from '../../common/project/project_entry';
import { Button } from '../../common/ui/button';
import { Menu, MenuContent, MenuItem, MenuTrigger } from '../../common/ui/menu';
import { Tooltip } from '../../common/ui/tooltip';
import { WindowBar } from '../../desktop/window_bar';
import { EditableTitle } from './editable_title';
import type { SaveStatus } from './editor_document';
import { download_hint, type TurnIntoEntry, type TurnIntoId } from './header_menus';
import { SaveStateButton } from './save_state_button';

export interface EditorHeaderProps {
  readonly project: ProjectEntry;
  readonly versionId: string | null;
  readonly title: string;
  readonly status: SaveStatus;
  readonly canUndo: boolean;
  readonly canRedo: boolean;
  readonly onRename: (title: string) => void;
  readonly onSave: () => void;
  readonly onUndo: () => void;
  readonly onRedo: () => void;
  readonly onExport: () => void;
  readonly onDownload: () => void;
  readonly turnInto: readonly TurnIntoEntry[];
  readonly onTurnInto: (id: TurnIntoId) => void;
  readonly onShortcuts: () => void;
  readonly onShowFolder: () => void;
  /** The versions menu of the recording, beside the title. */
  readonly versions?: ReactNode;
  /** The web video's actions ("Update on Vantorix", "Share"), after the project folder's button at the right end. */
  readonly cloudActions: ReactNode;
  /** The recording's settings panel: whether it is open, and the button that opens or closes it. */
  readonly settings: { readonly open: boolean; readonly onToggle: () => void };
  /** The published video's button: its label, and whether a render is under way. */
  readonly publish: { readonly label: string; readonly rendering: boolean; readonly onClick: () => void };
}

/** The editor's bar: back to the library, the title, the save state, history and the menus. */
export function EditorHeader(props: EditorHeaderProps) {
  const { project } = props;
  return (
    <WindowBar
      title={
        <span className="flex min-w-0 items-center gap-3">
          <EditableTitle title={props.title} onRename={props.onRename} />
          {props.versions}
          <SaveStateButton status={props.status} onSave={props.onSave} />
        </span>
      }
      actions={
        <div className="flex items-center gap-1">
          <Tooltip content="Undo">
            <Button variant="ghost" size="icon-sm" aria-label="Undo" disabled={!props.canUndo} onClick={props.onUndo}>
              <Undo2 />
            </Button>
          </Tooltip>
          <Tooltip content="Redo">
            <Button variant="ghost" size="icon-sm" aria-label="Redo" disabled={!props.canRedo} onClick={props.onRedo}>
              <Redo2 />
            </Button>
          </Tooltip>
          <div className="mx-1.5 h-5 w-px bg-line" />
          <CopyIdButton target={{ kind: 'video', id: project.id, local: true, versionId: props.versionId }} label="Copy video ID for AI agents" />
          <Menu>
            <MenuTrigger asChild>
              {/* In a narrow window the icon stands for the label, so the title keeps its room; the name stays spoken. */}
              <Button variant="ghost" size="sm" className="max-[1359px]:px-2">
                <Shapes />
                <span className="max-[1359px]:sr-only">Turn into</span>
                <ChevronDown className="text-fg-subtle" />
              </Button>
            </MenuTrigger>
            <MenuContent label="Turn into" align="end" className="w-72">
              {props.turnInto.map((entry) => (
                <MenuItem
                  key={entry.id}
                  icon={TURN_INTO_ICONS[entry.id]}
                  disabled={entry.unavailable !== null}
                  title={entry.unavailable ?? undefined}
                  onSelect={() => props.onTurnInto(entry.id)}
                >
                  <RichLabel label={entry.label} hint={entry.unavailable ?? entry.description} />
                </MenuItem>
              ))}
            </MenuContent>
          </Menu>
          <Menu>
            <MenuTrigger asChild>
              <Button variant="ghost" size="icon-sm" aria-label="More">
                <Ellipsis />
              </Button>
            </MenuTrigger>
            <MenuContent label="More" align="end">
              <MenuItem icon={<Keyboard />} onSelect={props.onShortcuts}>
                Keyboard shortcuts
              </MenuItem>
            </MenuContent>
          </Menu>
          <Tooltip content="Settings (G)">
            <Button
              variant="ghost"
              size="icon-sm"
              aria-label="Settings"
              aria-pressed={props.settings.open}
              className={props.settings.open ? 'bg-primary-soft text-primary-soft-fg hover:bg-primary-soft hover:text-primary-soft-fg' : undefined}
              onClick={props.settings.onToggle}
              data-settings-button
            >
              <Settings />
            </Button>
          </Tooltip>
          <Button variant="outline" size="sm" className="ml-1.5" onClick={props.publish.onClick} data-publish-button>
            {props.publish.rendering ? <LoaderCircle className="animate-spin" /> : <CloudUpload />}
            {props.publish.label}
          </Button>
          <Menu>
            <MenuTrigger asChild>
              <Button variant="outline" size="sm" className="ml-1.5">
                <Download />
                Export
              </Button>
            </MenuTrigger>
            <MenuContent label="Export" align="end" className="w-64">
              <MenuItem icon={<FileVideo />} onSelect={props.onDownload} disabled={project.files.screen === null}>
                <RichLabel label="Download video" hint={download_hint(project.files.screen)} />
              </MenuItem>
              <MenuItem icon={<WandSparkles />} onSelect={props.onExport}>
                <RichLabel label="Formats…" hint="Choose size, format and quality" />
              </MenuItem>
            </MenuContent>
          </Menu>
          <div className="mx-1.5 h-5 w-px bg-line" />
          <Tooltip content="Show project folder">
            <Button variant="ghost" size="icon-sm" aria-label="Show project folder" onClick={props.onShowFolder}>
              <FolderOpen />
            </Button>
          </Tooltip>
          {props.cloudActions}
        </div>
      }
    />
  );
}

const TURN_INTO_ICONS: Record<TurnIntoId, ReactNode> = {
  'bug-report': <Bug />,
  'article-draft': <FileText />,
  gif: <Images />,
  reel: <Smartphone />,
  short: <Smartphone />,
  tiktok: <Smartphone />,
  square: <Square />,
  'template-save': <BookmarkPlus />,
  'template-apply': <LayoutTemplate />,
  templates: <LayoutTemplate />,
};

function RichLabel({ label, hint }: { readonly label: string; readonly hint: string }) {
  return (
    <span className="flex flex-col">
      <span>{label}</span>
      <span className="text-xs text-fg-subtle">{hint}</span>
    </span>
  );
}
