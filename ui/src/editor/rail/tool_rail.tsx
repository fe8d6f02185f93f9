import { AudioLines, Crop, FileText, ListChecks, Monitor, MousePointer2, MousePointerClick, Palette, Scissors, Settings, Shapes, Sparkles, Type, Video, ZoomIn } from 'lucide-react';
import type { ComponentType } from 'react';
import { cn } from '../../common/ui/cn';
import { Tooltip } from '../../common/ui/tooltip';
import { TOOLS, type ToolId } from '../shell/editor_tools';

const ICONS: Readonly<Record<ToolId, ComponentType<{ className?: string }>>> = {
  select: MousePointer2,
  cut: Scissors,
  text: Type,
  crop: Crop,
  zoom: ZoomIn,
  screen: Monitor,
  camera: Video,
  style: Palette,
  audio: AudioLines,
  objects: Shapes,
  interactions: MousePointerClick,
  transcript: FileText,
  sop: ListChecks,
  enhance: Sparkles,
  settings: Settings,
};

export interface ToolRailProps {
  readonly tools: readonly ToolId[];
  readonly disabled: ReadonlySet<ToolId>;
  readonly active: ToolId;
  readonly collapsed: boolean;
  readonly onOpen: (tool: ToolId) => void;
}

/** The editor's tools, top to bottom, each with its key. */
export function ToolRail({ tools, disabled, active, collapsed, onOpen }: ToolRailProps) {
  return (
    <nav aria-label="Tools" className={cn('flex shrink-0 flex-col gap-0.5 border-r border-line bg-surface p-2', collapsed ? 'w-14' : 'w-32')} data-tool-rail>
      {TOOLS.filter((tool) => tools.includes(tool.id)).map((tool) => {
        const Icon = ICONS[tool.id];
        const off = disabled.has(tool.id);
        return (
          <Tooltip key={tool.id} content={`${tool.label} (${tool.key.toUpperCase()})`} side="right" forDisabled={off}>
            <button
              type="button"
              aria-pressed={active === tool.id}
              aria-label={tool.label}
              disabled={off}
              onClick={() => onOpen(tool.id)}
              className={cn(
                'flex h-9 items-center gap-2.5 rounded-md px-2.5 text-sm font-medium transition-colors disabled:opacity-40',
                active === tool.id ? 'bg-primary-soft text-primary-soft-fg' : 'text-fg-muted hover:bg-surface-hover hover:text-fg',
              )}
              data-tool={tool.id}
            >
              <Icon className="size-4 shrink-0" />
              {!collapsed && <span className="truncate">{tool.label}</span>}
            </button>
          </Tooltip>
        );
      })}
    </nav>
  );
}
