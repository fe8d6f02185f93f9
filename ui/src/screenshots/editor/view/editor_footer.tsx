import { ExternalLink, Link, Maximize, ZoomIn, ZoomOut } from 'lucide-react';
import { Button } from '../../../common/ui/button';
import { cn } from '../../../common/ui/cn';
import { dragRegion } from '../../../common/ui/drag_region';
import { Tooltip } from '../../../common/ui/tooltip';
import type { Size } from '../model/document_types';
import type { EditorStatus } from './editor_actions';
import { ToolButton } from './tool_button';
import { window_keys } from '../../../common/platform_names';
import { useWindowServices } from '../../../desktop/window_context';

export interface FooterProps {
  readonly chrome: 'web' | 'desktop';
  readonly zoom: number;
  readonly onZoomIn: () => void;
  readonly onZoomOut: () => void;
  readonly onFit: () => void;
  readonly onToggleZoom: () => void;
  readonly image: Size;
  /** The picture's own output size when a background frames it. */
  readonly picture: Size | null;
  readonly status: EditorStatus | null;
  readonly onCopyLink: (link: string) => void;
  readonly onOpenLink: (link: string) => void;
}

export function EditorFooter(props: FooterProps) {
  const { os } = useWindowServices().platform;
  const { status } = props;
  return (
    <footer {...(props.chrome === 'desktop' ? dragRegion('deep') : {})} className="flex h-9 shrink-0 items-center gap-1 border-t border-line bg-surface px-3 text-xs text-fg-muted">
      <ToolButton title="Zoom out" shortcut={window_keys('CmdOrCtrl+Minus', os)} onClick={props.onZoomOut}>
        <ZoomOut />
      </ToolButton>
      <Tooltip content={`Fit (${window_keys('CmdOrCtrl+Digit0', os)}) · Actual size (${window_keys('CmdOrCtrl+Digit1', os)})`}>
        <button type="button" onClick={props.onToggleZoom} className="h-7 w-12 rounded-sm text-center font-mono tabular-nums hover:bg-surface-hover" data-zoom>
          {Math.round(props.zoom * 100)}%
        </button>
      </Tooltip>
      <ToolButton title="Zoom in" shortcut={window_keys('CmdOrCtrl+Plus', os)} onClick={props.onZoomIn}>
        <ZoomIn />
      </ToolButton>
      <ToolButton title="Fit" shortcut={window_keys('CmdOrCtrl+Digit0', os)} onClick={props.onFit}>
        <Maximize />
      </ToolButton>
      <span className="ml-2 shrink-0 font-mono whitespace-nowrap tabular-nums text-fg-subtle" data-image-size>
        {props.image.width} × {props.image.height}
        {props.picture && ` (picture ${props.picture.width} × ${props.picture.height})`}
      </span>
      <div className="flex-1 self-stretch" />
      {status && (
        <div className="flex min-w-0 items-center gap-1" data-status={status.tone}>
          <span role="status" title={status.text} className={cn('min-w-0 truncate', status.tone === 'error' && 'text-danger', status.tone === 'success' && 'text-success-soft-fg')}>
            {status.text}
          </span>
          {status.link !== undefined && (
            <>
              <Button variant="ghost" size="xs" onClick={() => props.onCopyLink(status.link!)}>
                <Link />
                Copy link
              </Button>
              <Button variant="ghost" size="xs" onClick={() => props.onOpenLink(status.link!)}>
                <ExternalLink />
                Open link
              </Button>
            </>
          )}
        </div>
      )}
    </footer>
  );
}
