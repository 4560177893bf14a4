import { App as Root } from "./root";

export function App() {
  return <Root />;
}
