import { Component, type ErrorInfo, type ReactNode } from 'react';
import { Button } from '../ui/button';
import { CloudStatePanel } from './cloud_state_panel';

const NO_ANSWER = "Vantorix didn't answer. Try again in a moment.";

/**
 * The sentence of a failure for the user: the first line of its message, after the last
 * "Uncaught Error: " or "Uncaught ConvexError: " in it (the backend's wrapping of its own
 * sentence); when nothing is left, that Vantorix did not answer.
 */
export function load_error_body(error: unknown): string {
  const message = error instanceof Error ? error.message : typeof error === 'string' ? error : '';
  const firstLine = message.split(/\r?\n/, 1)[0] ?? '';
  const markers = [...firstLine.matchAll(/Uncaught (?:Convex)?Error: /g)];
  const last = markers.at(-1);
  const body = last === undefined ? firstLine : firstLine.slice(last.index + last[0].length);
  return body.trim() === '' ? NO_ANSWER : body;
}

interface Props {
  /** Names what is loaded: "your articles", "this bug report". */
  readonly what: string;
  readonly children: ReactNode;
}

interface State {
  readonly failure: { readonly error: unknown } | null;
}

/**
 * Keeps a failure while drawing a cloud part inside itself: the panel says what could not be
 * loaded and "Try again" draws the part afresh, while the rest of the screen stays usable.
 */
export class LoadErrorBoundary extends Component<Props, State> {
  override state: State = { failure: null };

  static getDerivedStateFromError(error: unknown): State {
    return { failure: { error } };
  }

  override componentDidCatch(error: unknown, info: ErrorInfo): void {
    console.error(`Couldn't load ${this.props.what}`, error, info.componentStack);
  }

  override render(): ReactNode {
    const { failure } = this.state;
    if (failure === null) return this.props.children;
    return (
      <CloudStatePanel
        state="error"
        title={`Couldn't load ${this.props.what}`}
        body={load_error_body(failure.error)}
        action={
          <Button size="sm" variant="outline" onClick={() => this.setState({ failure: null })}>
            Try again
          </Button>
        }
      />
    );
  }
}
